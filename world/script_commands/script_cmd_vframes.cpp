// The scripts' run-time edits of the first-person pictures: CreateVFrame,
// EditVFrame, DeleteVFrame, CreateVTile and DeleteVTile.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/maps/tile_keywords.h"
#include "display/mv_display.h"
#include "display/v_frame.h"
#include "display/v_frame_set_file.h"
#include "display/v_tile.h"
#include "display/v_tile_set_file.h"
#include "framework/files/data_path.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/colors.h"
#include "framework/text/messages.h"
#include "script/script_arg_reader.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/tc_rev_list.h"

namespace {

// Carries out script lines that build, change or remove frames in the display's frame set and
// tiles in FPTileSet. A create handler builds its object outside the set, lets PlaceInIDList put
// it into a slot, and then either frees the object it displaced or passes it to RecordScriptTCRev.
// The edit handler instead works directly on the frame in the set, option by option, so edits made
// before a failing option remain. Handlers that displace or delete an object call
// DropDisplayedSetObjects. Success returns 1, and errors end in ScriptCommandFail or
// ScriptInvalidOption.
bool Is(const char* arg, const char* word) { return arg && std::strcmp(arg, word) == 0; }

// Puts a new object into an ID list as the sounds are put: without replace
// into the first empty slot, with it into the slot of the object of that
// ID, the former one handed back. The slot used goes to *slot.
bool PlaceInIDList(CVPIList* set, uint16_t id, void* object, bool replace, void** former, int32_t* slot,
                   const char* word, const char* what) {
  *former = nullptr;
  if (!replace) {
    if (!set->AddToEmptySlot(id, object)) {
      PrintMessage("SCRIPT ERROR (%s): Could not add %s %d to %sset", word, what, id, what);
      return false;
    }
    // The slot is worked out from where the rotating position stands after the add: one before it,
    // or the last slot when it is back at the reserved count. With 10 slots and none reserved,
    // position 4 means slot 3, and position 0 means slot 9.
    const int32_t rotating = set->GetRotatingPos();
    *slot = rotating == set->GetReserved() ? set->GetSize() - 1 : rotating - 1;
    // The worked-out slot is checked against the pointer just added. If it holds something else,
    // the set is searched from slot 0, because the caller records this slot number.
    if (set->Get(*slot) != object) {
      for (*slot = 0; *slot < set->GetSize() && set->Get(*slot) != object; ++*slot) {
      }
    }
    return true;
  }
  // Replacing needs an object of that ID already in the set; a missing ID is an error and does not
  // fall back to an empty slot.
  int32_t pos = 0;
  if (!set->GetPosByID(id, &pos)) {
    PrintMessage("SCRIPT ERROR (%s): Could not find replace %s %d", word, what, id);
    return false;
  }
  // The pointer is taken before Remove because it is needed afterwards, either to restore the slot
  // or to hand back as the former object.
  void* current = set->Get(pos);
  if (!current) {
    PrintMessage("SCRIPT ERROR (%s): Could not get replace %s %d", word, what, id);
    return false;
  }
  if (!set->Remove(pos)) {
    PrintMessage("SCRIPT ERROR (%s): Could not remove replace %s %d", word, what, id);
    return false;
  }
  if (!set->Set(pos, id, object)) {
    set->Set(pos, id, current);  // the former one keeps its slot
    PrintMessage("SCRIPT ERROR (%s): Could not add %s %d to %sset", word, what, id, what);
    return false;
  }
  *former = current;
  *slot = pos;
  // From here the set holds the new object and the caller must deal with *former, which is null
  // unless something was replaced. On the false returns the new object still belongs to the
  // caller.
  return true;
}

}  // namespace

// Reads the options first, then makes the frame by copy or by Init, adds elements from a file if
// one is named, and places it last. A bad option therefore fails before anything is allocated, and
// a failed load never reaches the set.
int CGame::ScriptCmdCreateVFrame(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateVFrame";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  int32_t copyID = 0, elements = 1;
  const char* loadName = nullptr;
  bool replace = false, noRev = false;
  int i = 0;
  CScriptArgReader reader;
  // The reader holds the address of i, so each value it reads moves the loop past that value. The
  // pass below resets i to 1 because argument 0 is the ID.
  reader.Init(kWord, line->ArgCount, line, &i);
  for (i = 1; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-COPY")) {
      if (!reader.GetNextInt(arg, &copyID)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-ECOUNT")) {
      if (!reader.GetNextInt(arg, &elements)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-LOAD")) {
      if (!reader.GetNextString(arg, &loadName)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-REPLACE")) {
      replace = true;
    } else if (Is(arg, "-NOREV")) {
      noRev = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  CVPIList* set = FPDisplay ? FPDisplay->GetVFrameSet() : nullptr;
  if (!set) {
    PrintMessage("SCRIPT ERROR (CreateVFrame): Could not get frameset");
    return ScriptCommandFail(engine);
  }
  auto* frame = new (std::nothrow) CVPTList;
  if (!frame) {
    PrintMessage("SCRIPT ERROR (CreateVFrame): Could not create frame object");
    return ScriptCommandFail(engine);
  }
  // Serves the failures before placement, while the frame still belongs to this method. Once
  // PlaceInIDList succeeds the frame is in the set and must not be freed here.
  auto failFree = [&](const char* format, int value) {
    PrintMessage(format, value);
    FreeVFrame(frame);
    return ScriptCommandFail(engine);
  };
  // The ID is cut to 16 bits and 0 means no copy, so both 0 and 65536 lead to the plain Init
  // below.
  const uint16_t copy = static_cast<uint16_t>(copyID);
  if (copy != 0) {
    // With a copy source, the -ECOUNT value is not used; it matters just for the plain Init.
    const auto* source = static_cast<const CVPTList*>(set->GetByID(copy));
    if (!source) return failFree("SCRIPT ERROR (CreateVFrame): Could not get copy frame %d", copy);
    if (!InitByCopyVFrame(source, frame))
      return failFree("SCRIPT ERROR (CreateVFrame): Could not init frame by copy", 0);
  } else if (!frame->Init(elements)) {
    return failFree("SCRIPT ERROR (CreateVFrame): Could not init frame", 0);
  }
  // Loading comes after the frame is initialised, because the loader is handed this frame to fill.
  // The directory follows the scenario number: 3 gives DATA3.
  if (loadName) {
    char directory[32];
    std::snprintf(directory, sizeof directory, "DATA%d", ScenarioNum);
    CVFLoadContext context;
    context.set = set;
    context.frame = frame;
    context.elementsOnly = true;  // the file may not add frames or sets
    if (!LoadCreateVFrameSet(directory, loadName, &context)) {
      PrintMessage("SCRIPT ERROR (CreateVFrame): Could not load %s\\%s", directory, loadName);
      FreeVFrame(frame);
      return ScriptCommandFail(engine);
    }
  }
  void* former = nullptr;
  int32_t slot = -1;
  if (!PlaceInIDList(set, id, frame, replace, &former, &slot, kWord, "frame")) {
    FreeVFrame(frame);
    return ScriptCommandFail(engine);
  }
  // This must come before the former frame can be freed below, so that the display is not left
  // using an object that is gone.
  if (former) DropDisplayedSetObjects();
  RedrawPending = 1;
  // With -NOREV no record is kept and the former frame is freed at once. Otherwise the ID, slot
  // and former pointer go to the record, so the former frame must stay alive. If recording fails
  // the command fails, but the new frame stays in the set.
  if (noRev) {
    FreeVFrame(static_cast<CVPTList*>(former));
  } else if (!RecordScriptTCRev(kWord, kTCVFrame, id, slot, former)) {
    return ScriptCommandFail(engine);
  }
  return 1;
}

// Walks the options once, from left to right, and applies each as it is met. Colours, the
// transparency switch and the chosen image are remembered between options, so the order on the
// line matters: -COLOR must stand before the -REPCOLOR or -REPICOLOR that uses it.
int CGame::ScriptCmdEditVFrame(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "EditVFrame";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  CVPIList* set = FPDisplay ? FPDisplay->GetVFrameSet() : nullptr;
  if (!set) {
    PrintMessage("SCRIPT ERROR (EditVFrame): Could not get frameset");
    return ScriptCommandFail(engine);
  }
  auto* frame = static_cast<CVPTList*>(set->GetByID(id));
  if (!frame) {
    PrintMessage("SCRIPT ERROR (EditVFrame): Could not get frame %d", id);
    return ScriptCommandFail(engine);
  }
  // Set before the options are read, because a line that fails halfway may already have changed
  // the frame.
  RedrawPending = 1;
  CColorRGB colour, transparent, minimum;
  bool transparency = true;
  int imageNumber = 1;
  CBArray* image = nullptr;
  int i = 0;
  CScriptArgReader reader;
  reader.Init(kWord, line->ArgCount, line, &i);
  // CheckArgs confirms that three values follow, which the unchecked reads rely on. Each is cut to
  // 8 bits, so 256 becomes 0.
  auto readColour = [&](const char* option, CColorRGB* out) {
    if (!reader.CheckArgs(option, 3)) return false;
    out->red = static_cast<uint8_t>(reader.GetNextIntNoCheck());
    out->green = static_cast<uint8_t>(reader.GetNextIntNoCheck());
    out->blue = static_cast<uint8_t>(reader.GetNextIntNoCheck());
    return true;
  };
  // Fetches the image when an option first needs it and keeps it for later ones. Without -GETIMAGE
  // that is image number 1.
  auto currentImage = [&](const char* option) {
    if (!image) image = GetVFrameImage(frame, imageNumber);
    if (!image)
      PrintMessage("SCRIPT ERROR (EditVFrame %s): Could not get image number %d for frame %d", option, imageNumber, id);
    return image != nullptr;
  };
  // Appends one element; the record is freed when the frame has no room.
  auto append = [&](const char* option, uint16_t kind, void* record) {
    // Callers pass the result of a nothrow new straight in, so running out of memory is reported
    // here for every element kind.
    if (!record) {
      PrintMessage("SCRIPT ERROR (EditVFrame %s): Could not allocate memory", option);
      return false;
    }
    // On success the frame holds the record; on failure it is still ours, and its kind is needed
    // to delete it correctly.
    if (!frame->Add(nullptr, record, kind)) {
      DeleteVFElement(kind, record);
      PrintMessage("SCRIPT ERROR (EditVFrame %s): Could not add to frame", option);
      return false;
    }
    return true;
  };
  // Shared by the line, box and two fill options, which differ only in kind. If the allocation
  // fails the four values stay unread, which does no harm because append then fails and the
  // command ends.
  auto coords = [&](const char* option, uint16_t kind) {
    if (!reader.CheckArgs(option, 4)) return false;
    auto* c = new (std::nothrow) CVFCoords;
    if (c) {
      c->x1 = static_cast<int16_t>(reader.GetNextIntNoCheck());
      c->y1 = static_cast<int16_t>(reader.GetNextIntNoCheck());
      c->x2 = static_cast<int16_t>(reader.GetNextIntNoCheck());
      c->y2 = static_cast<int16_t>(reader.GetNextIntNoCheck());
    }
    return append(option, kind, c);
  };
  for (i = 1; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    bool ok = true;
    if (Is(arg, "-COLOR")) {
      ok = readColour(arg, &colour);
    } else if (Is(arg, "-TCOLOR")) {
      ok = readColour(arg, &transparent);
    } else if (Is(arg, "-MINCOLOR")) {
      ok = readColour(arg, &minimum);
    } else if (Is(arg, "-REPCOLOR")) {
      CColorRGB from;
      // Replaces the colour given here with the one last set by -COLOR.
      if ((ok = readColour(arg, &from)) && !ReplaceVFColor(frame, &from, &colour)) {
        PrintMessage("SCRIPT ERROR (EditVFrame -REPCOLOR): Could not replace color %d %d %d for frame %d", from.red,
                     from.green, from.blue, id);
        ok = false;
      }
    } else if (Is(arg, "-GETIMAGE")) {
      int32_t n = 0;
      if ((ok = reader.GetNextInt(arg, &n))) {
        imageNumber = n;
        // The remembered image is replaced even if it was already fetched, so later image options
        // work on this one.
        image = GetVFrameImage(frame, n);
        if (!image) {
          PrintMessage("SCRIPT ERROR (EditVFrame -GETIMAGE): Could not get image number %d for frame %d", n, id);
          ok = false;
        }
      }
    } else if (Is(arg, "-ILOAD")) {
      const char* name = nullptr;
      // The name is read before the image is looked up, so a missing value is reported first and
      // no file is opened without an image to receive it.
      if ((ok = reader.GetNextString(arg, &name) && currentImage(arg))) {
        char path[512];
        CBArray loaded;
        if (!BuildDataPath(path, sizeof path, ScenarioNum, name) || !loaded.Load(path) || !loaded.data) {
          PrintMessage("SCRIPT ERROR (EditVFrame -ILOAD): Could not load %s", name);
          ok = false;
        } else {
          // The image takes the file's picture and size.
          const int w = loaded.width, h = loaded.height, d = loaded.depth;
          // The pointer and sizes are read out before Detach, so the buffer passes to the image
          // and does not stay with the local array, which ends with this block.
          uint8_t* picture = loaded.data;
          loaded.Detach();
          // The image lets go of its old buffer before that buffer is freed, and gets its new size
          // before the new picture is attached. Changing this order could leave it with a freed
          // pointer or with sizes that do not fit its data.
          uint8_t* old = image->data;
          image->Detach();
          delete[] old;
          image->SetDims(w, h, d);
          image->Attach(picture);
        }
      }
    } else if (Is(arg, "-REPICOLOR")) {
      CColorRGB from;
      if ((ok = readColour(arg, &from) && currentImage(arg))) {
        uint8_t a[8] = {}, b[8] = {};
        PackRGB(a, from.red, from.green, from.blue);
        PackRGB(b, colour.red, colour.green, colour.blue);
        if (!image->ReplaceColor(a, b)) {
          PrintMessage("SCRIPT ERROR (EditVFrame -REPICOLOR): Could not replace color %d %d %d for frame %d", from.red,
                       from.green, from.blue, id);
          ok = false;
        }
      }
    } else if (Is(arg, "-ADJICOLORS")) {
      // The four values are a type word and three factors. They are taken from the line directly
      // because the factors may be fractions, which the integer reads would not give.
      if ((ok = reader.CheckArgs(arg, 4))) {
        const char* type = line->GetArg(++i);
        // Each declarator is evaluated in full before the next, so the three increments of i take
        // red, green and blue in that order.
        const double r = std::atof(line->GetArg(++i)), g = std::atof(line->GetArg(++i)),
                     b = std::atof(line->GetArg(++i));
        // Just the first letter counts: M selects mode 1 and A mode 2. An empty word fails here as
        // well.
        if (type[0] != 'A' && type[0] != 'M') {
          PrintMessage("SCRIPT ERROR (EditVFrame -ADJICOLORS): Invalid type: %s", type);
          ok = false;
        } else if (currentImage(arg)) {
          float factors[4];
          SetBGRFactors(factors, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
          uint8_t key[8] = {}, low[8] = {};
          PackRGB(key, transparent.red, transparent.green, transparent.blue);
          PackRGB(low, minimum.red, minimum.green, minimum.blue);
          const int mode = type[0] == 'M' ? 1 : 2;
          // atof accepts words such as "inf" and "nan", so the converted factors are checked
          // before the picture is touched.
          const bool finite = std::isfinite(factors[0]) && std::isfinite(factors[1]) && std::isfinite(factors[2]);
          // A minimum of 0 0 0 counts as none and selects the plain adjustment; one non-zero part
          // is enough to select the other.
          const bool useMinimum = minimum.red || minimum.green || minimum.blue;
          // After -TRANSP 0 no key colour is passed, so the adjustment has no colour to treat as
          // transparent.
          const uint8_t* keyed = transparency ? key : nullptr;
          if (!finite || !(useMinimum ? CBAAdjustAllColorsEx(image, mode, factors, keyed, low)
                                      : CBAAdjustAllColors(image, mode, factors, keyed))) {
            PrintMessage("SCRIPT ERROR (EditVFrame -ADJICOLORS): Adjustment failed for frame %d", id);
            ok = false;
          }
        } else {
          ok = false;
        }
      }
    } else if (Is(arg, "-SETIGREY")) {
      if ((ok = currentImage(arg))) {
        const float weights[4] = {1.0f, 1.0f, 1.0f, -1.0f};
        // The greyscale call takes a single value, so the transparent colour is usable only when
        // its three parts are equal: 8 8 8 passes 8, while 255 0 255 passes 0.
        const bool grey = transparent.red == transparent.green && transparent.green == transparent.blue;
        if (!CBASetGreyscale(image, weights, grey ? transparent.red : 0)) {
          PrintMessage("SCRIPT ERROR (EditVFrame -SETIGREY): Adjustment failed for frame %d", id);
          ok = false;
        }
      }
    } else if (Is(arg, "-TRANSP")) {
      int32_t n = 0;
      // Affects the -ADJICOLORS options that follow on the line; -SETIGREY does not look at it.
      if ((ok = reader.GetNextInt(arg, &n))) transparency = n != 0;
    } else if (Is(arg, "-FRAME")) {
      int32_t n = 0;
      if ((ok = reader.GetNextInt(arg, &n))) {
        // The element stores the other frame's ID, cut to 16 bits, and not a pointer. The ID is
        // not looked up here.
        auto* ref = new (std::nothrow) uint16_t(static_cast<uint16_t>(n));
        ok = append(arg, kVFFrame, ref);
      }
    } else if (Is(arg, "-ELINE")) {
      ok = coords(arg, kVFLine);
    } else if (Is(arg, "-EBOX")) {
      ok = coords(arg, kVFBox);
    } else if (Is(arg, "-EVFILL")) {
      ok = coords(arg, kVFVFill);
    } else if (Is(arg, "-EHFILL")) {
      ok = coords(arg, kVFHFill);
    } else if (Is(arg, "-ECOLOR")) {
      CColorRGB c;
      if ((ok = readColour(arg, &c))) ok = append(arg, kVFColor, new (std::nothrow) CColorRGB(c));
    } else if (Is(arg, "-EREV")) {
      if ((ok = reader.CheckArgs(arg, 4))) {
        // The four numbers are switches in the order of the masks, and non-zero sets the bit: 1 0
        // 0 1 gives kVFRevX1 with kVFRevY2.
        uint8_t bits = 0;
        const uint8_t masks[4] = {kVFRevX1, kVFRevY1, kVFRevX2, kVFRevY2};
        for (uint8_t mask : masks)
          if (reader.GetNextIntNoCheck() != 0) bits |= mask;
        ok = append(arg, kVFRev, new (std::nothrow) uint8_t(bits));
      }
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
    // The first failing option ends the command, and nothing already applied is taken back.
    if (!ok) return ScriptCommandFail(engine);
  }
  return 1;
}

// Removes the frame by its ID. Unlike a replacing create, no undo record is made here, so this
// command keeps nothing to bring the frame back.
int CGame::ScriptCmdDeleteVFrame(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DeleteVFrame";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  CVPIList* set = FPDisplay ? FPDisplay->GetVFrameSet() : nullptr;
  if (!set) {
    PrintMessage("SCRIPT ERROR (DeleteVFrame): Could not get frameset");
    return ScriptCommandFail(engine);
  }
  if (!RemoveVFrame(set, id)) {
    PrintMessage("SCRIPT ERROR (DeleteVFrame): Could not delete ID %d", id);
    return ScriptCommandFail(engine);
  }
  DropDisplayedSetObjects();
  return 1;
}

// Goes over the options twice. The first pass checks the option names and collects the table size,
// copy ID and switches; the tile is then made and placed, and the second pass fills it in. The
// size must be known first because -FRAME and -FRAMES may stand before -FPCOUNT or -FCOUNT on the
// line.
int CGame::ScriptCmdCreateVTile(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateVTile";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  const int16_t count = line->ArgCount;
  int32_t copyID = 0, rows = 1, steps = 1;
  bool replace = false, noRev = false;
  int i = 0;
  CScriptArgReader reader;
  reader.Init(kWord, count, line, &i);
  for (i = 1; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-COPY")) {
      if (!reader.GetNextInt(arg, &copyID)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-FPCOUNT")) {
      if (!reader.GetNextInt(arg, &rows)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-FCOUNT")) {
      if (!reader.GetNextInt(arg, &steps)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-FRAME")) {
      // Steps over the three values without checking that they exist; the limit keeps i within the
      // line, and the second pass reports missing ones.
      i = std::min<int>(i + 3, count);
    } else if (Is(arg, "-FRAMES") || Is(arg, "-CONDIR")) {
      SkipToNextOption(line, count, &i);
    } else if (Is(arg, "-NAME") || Is(arg, "-VIEW") || Is(arg, "-TERRAIN") || Is(arg, "-GID") || Is(arg, "-CONARRAY") ||
               Is(arg, "-CONDF")) {
      ++i;
    } else if (Is(arg, "-REPLACE")) {
      replace = true;
    } else if (Is(arg, "-NOREV")) {
      noRev = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  auto* tile = new (std::nothrow) CVTile;
  if (!tile) {
    PrintMessage("SCRIPT ERROR (CreateVTile): Could not create tile object");
    return ScriptCommandFail(engine);
  }
  CVPIList* set = FPTileSet;
  // A frame table is indexed by 16 bits: rows x steps may not pass 65,535.
  const int64_t entries = static_cast<int64_t>(rows) * steps;
  const bool tableFits = rows >= 0 && steps >= 0 && entries <= 65535;
  const uint16_t copy = static_cast<uint16_t>(copyID);
  if (copy != 0) {
    const auto* source = set ? static_cast<const CVTile*>(set->GetByID(copy)) : nullptr;
    if (!source) {
      delete tile;
      PrintMessage("SCRIPT ERROR (CreateVTile): Could not get copy tile %d", copy);
      return ScriptCommandFail(engine);
    }
    // The copy also gets the row and step counts from the line, which are 1 each when the options
    // are absent.
    if (!tableFits || !tile->InitByCopy(source, rows, steps)) {
      delete tile;
      PrintMessage("SCRIPT ERROR (CreateVTile): Could not init tile by copy");
      return ScriptCommandFail(engine);
    }
  } else if (!tableFits || !tile->InitFrames(rows, steps)) {
    delete tile;
    PrintMessage("SCRIPT ERROR (CreateVTile): Could not init tile");
    return ScriptCommandFail(engine);
  }
  // A missing set is noticed this late only without -COPY; with it, the source lookup above has
  // already failed.
  if (!set) {
    delete tile;
    PrintMessage("SCRIPT ERROR (CreateVTile): Could not add tile %d to tileset", id);
    return ScriptCommandFail(engine);
  }
  void* former = nullptr;
  int32_t slot = -1;
  // The tile enters the set before its frames, name and rules are filled in. An error in the
  // second pass therefore leaves it there, partly filled, and it must not be deleted by that pass.
  if (!PlaceInIDList(set, id, tile, replace, &former, &slot, kWord, "tile")) {
    delete tile;
    return ScriptCommandFail(engine);
  }
  if (former) DropDisplayedSetObjects();
  RedrawPending = 1;
  // Deleting is harmless when nothing was replaced, as former is then null.
  if (noRev) {
    delete static_cast<CVTile*>(former);
  } else if (!RecordScriptTCRev(kWord, kTCVTile, id, slot, former)) {
    return ScriptCommandFail(engine);
  }

  for (i = 1; i < count; ++i) {
    const char* arg = line->GetArg(i);
    bool ok = true;
    const char* text = nullptr;
    int32_t v = 0;
    if (Is(arg, "-FRAME")) {
      if ((ok = reader.CheckArgs(arg, 3))) {
        // Rows and steps count from 0, so a tile with 2 rows accepts rows 0 and 1. The separate
        // declarators read the row before the step.
        const int32_t row = reader.GetNextIntNoCheck(), step = reader.GetNextIntNoCheck();
        const uint16_t frame = static_cast<uint16_t>(reader.GetNextIntNoCheck());
        if (row < 0 || row >= tile->rows || step < 0 || step >= tile->steps || !tile->SetFrame(row, step, frame)) {
          PrintMessage("SCRIPT ERROR (CreateVTile -FRAME): Could not add frame %d to tile %d", frame, id);
          ok = false;
        }
      }
    } else if (Is(arg, "-FRAMES")) {
      if ((ok = reader.CheckArgs(arg, 2))) {
        const int32_t row = reader.GetNextIntNoCheck();
        // After the row is read, i stands on it, and last is moved to the final value before the
        // next option. The values between them are the frame IDs.
        int last = i;
        SkipToNextOption(line, count, &last);
        if (last == i) {
          // A row with no frame ID after it lacks its values.
          PrintScriptArgUnderrun(kWord, arg);
          ok = false;
        }
        uint16_t frame = 0;
        // When there are fewer IDs than steps, the last ID is repeated. With 4 steps, "-FRAMES 0
        // 10 11" fills row 0 with 10, 11, 11, 11.
        for (int32_t step = 0; ok && step < tile->steps; ++step) {
          if (i < last) frame = static_cast<uint16_t>(reader.GetNextIntNoCheck());
          if (row < 0 || row >= tile->rows || !tile->SetFrame(row, step, frame)) {
            PrintMessage("SCRIPT ERROR (CreateVTile -FRAMES): Could not add frame %d to tile %d", frame, id);
            ok = false;
          }
        }
        // Moves past IDs beyond the step count, which would otherwise be taken for options.
        if (ok) i = last;
      }
    } else if (Is(arg, "-NAME")) {
      if ((ok = reader.GetNextString(arg, &text)) && !tile->SetName(text)) {
        PrintMessage("SCRIPT ERROR (CreateVTile -NAME): Could not set name \"%s\"", text);
        ok = false;
      }
    } else if (Is(arg, "-VIEW")) {
      if ((ok = reader.GetNextString(arg, &text))) tile->viewCode = ParseBlockKeyword(text);
    } else if (Is(arg, "-TERRAIN")) {
      if ((ok = reader.GetNextString(arg, &text))) tile->terrainCode = ParseTerrainKeyword(text);
    } else if (Is(arg, "-GID")) {
      if ((ok = reader.GetNextInt(arg, &v))) tile->number = static_cast<uint16_t>(v);
    } else if (Is(arg, "-CONARRAY")) {
      if ((ok = reader.GetNextInt(arg, &v))) {
        // The size is cut to a signed 8-bit number before the test, so 200 becomes -56 and is
        // refused.
        const int8_t n = static_cast<int8_t>(v);
        if (n < 0 || !tile->ResetRules(n)) {
          PrintMessage("SCRIPT ERROR (CreateVTile -CONARRAY): Could not init/reinit to size %d", n);
          ok = false;
        }
      }
    } else if (Is(arg, "-CONDF")) {
      if ((ok = reader.GetNextString(arg, &text)) && !ParsePosKeyword(text, &tile->fallback)) {
        PrintMessage("SCRIPT ERROR (CreateVTile -CONDF): Invalid type: %s", text);
        ok = false;
      }
    } else if (Is(arg, "-CONDIR")) {
      if ((ok = reader.CheckArgs(arg, 3))) {
        const uint8_t number = static_cast<uint8_t>(reader.GetNextIntNoCheck());
        const uint8_t value = static_cast<uint8_t>(reader.GetNextIntNoCheck());
        // The rule must already exist, so a -CONARRAY that makes room for it has to stand earlier
        // on the line.
        CVTileRule* rule = tile->GetRule(number);
        if (!rule) {
          PrintMessage("SCRIPT ERROR (CreateVTile -CONDIR): Could not get condition %d", number);
          ok = false;
        } else {
          rule->targetRow = value;
          int last = i;
          SkipToNextOption(line, count, &last);
          // Takes the words up to the next option as directions. If an option follows the two
          // numbers directly, the loop does not run and just the target row is set.
          while (ok && i < last) {
            const char* dir = line->GetArg(++i);
            if (!ParseDirectionFlag(dir, &rule->facings)) {
              PrintMessage("SCRIPT ERROR (CreateVTile -CONDIR): Invalid dir: %s", dir);
              ok = false;
            }
          }
        }
      }
    } else if (Is(arg, "-COPY") || Is(arg, "-FCOUNT") || Is(arg, "-FPCOUNT")) {
      // These values were used in the first pass and are stepped over here. -REPLACE and -NOREV
      // match no branch and have no value to skip.
      ++i;
    }
    if (!ok) return ScriptCommandFail(engine);
  }
  return 1;
}

// Removes the tile by its ID, again without an undo record, and has the display drop its set
// objects once the removal has succeeded.
int CGame::ScriptCmdDeleteVTile(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DeleteVTile";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  if (!RemoveVTile(FPTileSet, id)) {
    PrintMessage("SCRIPT ERROR (DeleteVTile): Could not delete ID %d", id);
    return ScriptCommandFail(engine);
  }
  DropDisplayedSetObjects();
  return 1;
}
