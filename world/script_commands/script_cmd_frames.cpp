// The scripts' run-time edits of the overhead pictures: CreateFrame,
// CreateTile, EditFrame, DeleteFrame and DeleteTile. Created and replaced
// frames and tiles are recorded in the reverse list unless -NOREV is given.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/maps/tile_keywords.h"
#include "display/m_display.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "framework/files/data_path.h"
#include "framework/lists/b_array.h"
#include "framework/lists/b_array_set.h"
#include "framework/media/colors.h"
#include "framework/text/messages.h"
#include "script/script_arg_reader.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/tc_rev_list.h"

namespace {

// Exact, case-sensitive comparison that takes a null argument as no match, since strcmp must not
// be given one.
bool Is(const char* arg, const char* word) { return arg && std::strcmp(arg, word) == 0; }

// A frame ID argument: "PC" is the party's tile.
uint16_t FrameArg(const CGame& game, const char* arg) {
  // atoi must not be given a null pointer, hence the substitute text. The result is cut to 16
  // bits, the width of a frame ID.
  return Is(arg, "PC") ? game.PartyTile : static_cast<uint16_t>(std::atoi(arg ? arg : ""));
}

// Loads a byte image named by a script from the data directory; a name the
// resolver refuses loads nothing.
bool LoadDataImage(const CGame& game, const char* name, CBArray* image) {
  char path[512];
  // The path is used only if it could be built. The caller's image takes the loaded bytes and
  // frees them in its own time.
  return BuildDataPath(path, sizeof path, game.ScenarioNum, name) && image->Load(path);
}

// The slot an add into a ring of slots from `reserved` to `size` - 1 just
// filled: the one before the rotating position.
int32_t SlotBefore(int32_t rotating, int32_t reserved, int32_t size) {
  // An add moves the rotating position on by one and wraps it from the end to `reserved`. With
  // reserved 10 and size 100, a position of 11 means slot 10 was filled, and a position of 10
  // means slot 99.
  return rotating == reserved ? size - 1 : rotating - 1;
}

// A picture attached to a frame's buffer, detached again when it goes, so
// that the set keeps its buffer.
class AttachedFrame {
 public:
  AttachedFrame() = default;
  // This body runs before the member is destroyed, so the image has let go of the set's buffer by
  // the time its own destructor runs.
  ~AttachedFrame() { image.Detach(); }
  // A copy would be a second picture attached to the same buffer, so copying is ruled out.
  AttachedFrame(const AttachedFrame&) = delete;
  AttachedFrame& operator=(const AttachedFrame&) = delete;
  // Takes a slot, not a frame ID; callers turn the ID into a slot with FindIndex first.
  bool Attach(const CBArraySet* set, int index) { return set->AttachItem(index, &image); }
  CBArray image;
};

}  // namespace

// Builds the complete picture in a local image first and only then touches the frame set, so a bad
// option, a missing source or a wrong size leaves the set as it was.
int CGame::ScriptCmdCreateFrame(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateFrame";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  // 0 means that no -COPY was given, so frame 0 cannot serve as a source here.
  uint16_t copyID = 0;
  const char* loadName = nullptr;
  bool replace = false, noRev = false;
  int i = 0;
  CScriptArgReader reader;
  // The reader works on the loop's own i through the pointer, so reading a value also moves the
  // loop past it.
  reader.Init(kWord, line->ArgCount, line, &i);
  for (i = 1; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-COPY")) {
      const char* value = nullptr;
      if (!reader.GetNextString(arg, &value)) return ScriptCommandFail(engine);
      copyID = FrameArg(*this, value);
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
  auto fail = [&](const char* format, int value) {
    PrintMessage(format, value);
    return ScriptCommandFail(engine);
  };
  CBArraySet* set = OHDisplay ? OHDisplay->GetFrameSet() : nullptr;
  if (!set) {
    PrintMessage("SCRIPT ERROR (CreateFrame): Could not get frameset");
    return ScriptCommandFail(engine);
  }
  CBArray image;
  // Takes its size from the set, whose frames share one width, height and depth. Without -COPY or
  // -LOAD the picture stays as Init leaves it.
  if (!image.Init(set->width, set->height, set->depth)) {
    PrintMessage("SCRIPT ERROR (CreateFrame): Could not init frame");
    return ScriptCommandFail(engine);
  }
  // When both are given, -COPY wins and the file is not loaded.
  if (copyID != 0) {
    const uint8_t* source = set->GetByID(copyID);
    if (!source) return fail("SCRIPT ERROR (CreateFrame): Could not get copy frame %d", copyID);
    if (!image.SetBytes(source)) return fail("SCRIPT ERROR (CreateFrame): Could not copy frame %d", copyID);
  } else if (loadName) {
    CBArray loaded;
    if (!LoadDataImage(*this, loadName, &loaded)) {
      PrintMessage("SCRIPT ERROR (CreateFrame): Could not load %s", loadName);
      return ScriptCommandFail(engine);
    }
    // SetBytes receives a pointer without a length, so a smaller picture would be read past its
    // end. The sizes must agree before the bytes are taken over.
    if (loaded.height != set->height || loaded.width != set->width || loaded.depth != set->depth) {
      PrintMessage("SCRIPT ERROR (CreateFrame): Load dims %d %d %d do not match %d %d %d", loaded.height, loaded.width,
                   loaded.depth, set->height, set->width, set->depth);
      return ScriptCommandFail(engine);
    }
    image.SetBytes(loaded.data);
  }
  int32_t slot = -1;
  // The buffer of a replaced frame. It is this method's to deal with once it is out of the set:
  // put back, handed on or deleted. It stays null when a frame is only added.
  uint8_t* former = nullptr;
  if (!replace) {
    // Noted before the add, because the buffer then goes over to the set; the pointer is what
    // identifies the new slot below.
    uint8_t* buffer = image.data;
    if (!set->AddFrom(id, &image, 0)) return fail("SCRIPT ERROR (CreateFrame): Could not add frame %d to frameset", id);
    slot = SlotBefore(set->rotating, set->reserved, set->size);
    // The slot worked out from the rotating position is only a first guess. If another buffer is
    // there, every slot is searched for the new one.
    if (set->GetAt(slot) != buffer) {
      for (slot = 0; slot < set->size && set->items[slot] != buffer; ++slot) {
      }
    }
  } else {
    int index = 0;
    if (!set->FindIndex(id, &index)) return fail("SCRIPT ERROR (CreateFrame): Could not find replace frame %d", id);
    former = set->GetAt(index);
    if (!former) return fail("SCRIPT ERROR (CreateFrame): Could not get replace frame %d", id);
    // The 0 keeps the set from freeing the buffer, which is still needed to put the frame back or
    // to record it.
    if (!set->RemoveAt(index, 0)) return fail("SCRIPT ERROR (CreateFrame): Could not remove replace frame %d", id);
    if (!set->SetAtFrom(index, id, &image)) {
      set->SetAt(index, id, former);  // the former frame keeps its slot
      return fail("SCRIPT ERROR (CreateFrame): Could not add frame %d to frameset", id);
    }
    slot = index;
    // Needed only where a former frame has left the set, and done before that frame may be deleted
    // below.
    DropDisplayedSetObjects();
  }
  if (noRev) {
    // With no entry in the reverse list nothing else would hold the former buffer. For an added
    // frame it is null, and deleting that does nothing.
    delete[] former;
  } else if (!RecordScriptTCRev(kWord, kTCFrame, id, slot, former)) {
    return ScriptCommandFail(engine);
  }
  RedrawPending = 1;
  return 1;
}

// Goes over the options twice. The first pass finds what is needed to build and place the tile;
// the second fills in frames, name, view, terrain and number once the tile is in the set. An error
// in the second pass leaves the new tile there.
int CGame::ScriptCmdCreateTile(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateTile";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  uint16_t copyID = 0;
  // Counts only without -COPY; a copied tile takes its frames from the source.
  int32_t frameCount = 1;
  bool replace = false, noRev = false;
  int i = 0;
  CScriptArgReader reader;
  reader.Init(kWord, line->ArgCount, line, &i);
  for (i = 1; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-COPY")) {
      int32_t value = 0;
      if (!reader.GetNextInt(arg, &value)) return ScriptCommandFail(engine);
      // Only a number works here, unlike CreateFrame's -COPY, which also takes "PC".
      copyID = static_cast<uint16_t>(value);
    } else if (Is(arg, "-FCOUNT")) {
      if (!reader.GetNextInt(arg, &frameCount)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-FRAME")) {
      // Steps over both values so that they are not taken for options. Missing ones are not
      // reported until the second pass checks for them.
      i = std::min(i + 2, static_cast<int>(line->ArgCount));  // read in the second pass
    } else if (Is(arg, "-NAME") || Is(arg, "-VIEW") || Is(arg, "-TERRAIN") || Is(arg, "-GID")) {
      // One value follows each of these, and it too is left for the second pass.
      ++i;
    } else if (Is(arg, "-REPLACE")) {
      replace = true;
    } else if (Is(arg, "-NOREV")) {
      noRev = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  auto fail = [&](const char* format, int value) {
    PrintMessage(format, value);
    return ScriptCommandFail(engine);
  };
  // nothrow turns a lack of memory into a null pointer and so into a script error. From here until
  // the set accepts the tile, each failing path has to delete it.
  auto* tile = new (std::nothrow) CTile;
  if (!tile) {
    PrintMessage("SCRIPT ERROR (CreateTile): Could not create tile object");
    return ScriptCommandFail(engine);
  }
  CTileSet* set = OHTileSet;
  if (copyID != 0) {
    // The copy is of that very tile, never the set's default tile.
    const CTile* source = set ? set->GetExact(copyID) : nullptr;
    if (!source) {
      delete tile;
      return fail("SCRIPT ERROR (CreateTile): Could not get copy tile %d", copyID);
    }
    if (!tile->Copy(source)) {
      delete tile;
      PrintMessage("SCRIPT ERROR (CreateTile): Could not init tile by copy");
      return ScriptCommandFail(engine);
    }
  } else if (frameCount < 1 || !tile->InitFrames(frameCount)) {
    delete tile;
    PrintMessage("SCRIPT ERROR (CreateTile): Could not init tile");
    return ScriptCommandFail(engine);
  }
  // Reached without a set only when no -COPY was given, as the copy has already failed for lack of
  // a source.
  if (!set) {
    delete tile;
    return fail("SCRIPT ERROR (CreateTile): Could not add tile %d to tileset", id);
  }
  int32_t slot = -1;
  CTile* former = nullptr;
  if (!replace) {
    // On success the tile belongs to the set; on failure it is still this method's to delete.
    if (!set->AddFree(id, tile)) {
      delete tile;
      return fail("SCRIPT ERROR (CreateTile): Could not add tile %d to tileset", id);
    }
    slot = SlotBefore(set->next, set->start, set->capacity);
    // The computed slot is checked against the array bounds before it is used as an index; if it
    // does not hold the new tile, the whole set is searched.
    if (slot < 0 || slot >= set->capacity || set->items[slot] != tile) {
      for (slot = 0; slot < set->capacity && set->items[slot] != tile; ++slot) {
      }
    }
  } else {
    // The tile set reports a missing ID as a negative index, where the frame set returns a flag
    // and fills in a pointer.
    const int index = set->FindIndex(id);
    if (index < 0) {
      delete tile;
      return fail("SCRIPT ERROR (CreateTile): Could not find replace tile %d", id);
    }
    former = set->items[index];
    if (!former) {
      delete tile;
      return fail("SCRIPT ERROR (CreateTile): Could not get replace tile %d", id);
    }
    // The 0 keeps the former tile alive for the way back, for the reverse list or for the delete
    // under -NOREV.
    if (!set->RemoveAt(index, 0)) {
      delete tile;
      return fail("SCRIPT ERROR (CreateTile): Could not remove replace tile %d", id);
    }
    if (!set->SetAt(index, id, tile)) {
      set->SetAt(index, id, former);  // the former tile keeps its slot
      delete tile;
      return fail("SCRIPT ERROR (CreateTile): Could not add tile %d to tileset", id);
    }
    slot = index;
    // As in CreateFrame, this comes before the former tile may be deleted.
    DropDisplayedSetObjects();
  }
  if (noRev) {
    delete former;
  } else if (!RecordScriptTCRev(kWord, kTCTile, id, slot, former)) {
    return ScriptCommandFail(engine);
  }
  RedrawPending = 1;

  // The second pass fills the tile now in the set.
  for (i = 1; i < line->ArgCount; ++i) {
    // The words were all checked in the first pass, so no invalid-option branch is needed here.
    const char* arg = line->GetArg(i);
    if (Is(arg, "-FRAME")) {
      // Makes sure that both values are there, since the two reads after it do not check.
      if (!reader.CheckArgs(arg, 2)) return ScriptCommandFail(engine);
      const int32_t step = reader.GetNextIntNoCheck();
      const uint16_t frame = static_cast<uint16_t>(reader.GetNextIntNoCheck());
      // Steps count from 0: with -FCOUNT 4 the valid ones are 0 to 3. The range is tested before
      // SetFrame is called.
      if (step < 0 || step >= tile->GetFrameCount() || !tile->SetFrame(step, frame)) {
        PrintMessage("SCRIPT ERROR (CreateTile -FRAME): Could not add frame %d to tile %d", frame, id);
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-NAME")) {
      const char* name = nullptr;
      if (!reader.GetNextString(arg, &name)) return ScriptCommandFail(engine);
      if (!tile->SetName(name)) {
        PrintMessage("SCRIPT ERROR (CreateTile -NAME): Could not set name \"%s\"", name);
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-VIEW")) {
      const char* word = nullptr;
      if (!reader.GetNextString(arg, &word)) return ScriptCommandFail(engine);
      tile->blocking = ParseBlockKeyword(word);
    } else if (Is(arg, "-TERRAIN")) {
      const char* word = nullptr;
      if (!reader.GetNextString(arg, &word)) return ScriptCommandFail(engine);
      tile->terrain = ParseTerrainKeyword(word);
    } else if (Is(arg, "-GID")) {
      int32_t number = 0;
      if (!reader.GetNextInt(arg, &number)) return ScriptCommandFail(engine);
      tile->number = static_cast<uint16_t>(number);
    } else if (Is(arg, "-COPY") || Is(arg, "-FCOUNT")) {
      // Already used in the first pass; only their value has to be stepped over. -REPLACE and
      // -NOREV have none and simply fall through.
      ++i;
    }
  }
  return 1;
}

// Edits the frame directly in the set's buffer, option by option from left to right. No former
// picture is kept, so edits made before a failing option remain and there is no reverse entry.
int CGame::ScriptCmdEditFrame(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "EditFrame";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  CBArraySet* set = OHDisplay ? OHDisplay->GetFrameSet() : nullptr;
  if (!set) {
    PrintMessage("SCRIPT ERROR (EditFrame): Could not get frameset");
    return ScriptCommandFail(engine);
  }
  auto fail = [&](const char* format, int value) {
    PrintMessage(format, value);
    return ScriptCommandFail(engine);
  };
  int index = 0;
  if (!set->FindIndex(id, &index)) return fail("SCRIPT ERROR (EditFrame): Could not find frame %d", id);
  AttachedFrame target;
  // From here image and the set share one buffer, so each change is at once a change of the set's
  // frame. The image lets go on every return.
  if (!target.Attach(set, index)) return fail("SCRIPT ERROR (EditFrame): Could not get frame %d", id);
  CBArray& image = target.image;
  // Used to turn a script's y around, as the script counts rows from the opposite edge to the
  // buffer. With height 32, a y of 0 is row 31.
  const int height = set->height;
  // Two working colours, both black at first, that last from option to option. -COLOR and
  // -COPYCOLOR set the first for -PIXELS and -REPCOLOR; -TCOLOR sets the second for -TCOPY. An
  // option that sets a colour must therefore come before the one that uses it.
  uint8_t colour[8] = {}, transparent[8] = {};
  PackRGB(colour, 0, 0, 0);
  PackRGB(transparent, 0, 0, 0);
  // Set ahead of the options because edits stay even when a later one fails, and they need a
  // redraw too.
  RedrawPending = 1;

  int i = 0;
  CScriptArgReader reader;
  reader.Init(kWord, line->ArgCount, line, &i);
  auto readColour = [&](const char* option, uint8_t* out) {
    if (!reader.CheckArgs(option, 3)) return false;
    // Declarations in one statement are carried out in order, so red, green and blue are read as
    // written. As arguments of a call, the order of the reads would not be fixed.
    const int32_t r = reader.GetNextIntNoCheck(), g = reader.GetNextIntNoCheck(), b = reader.GetNextIntNoCheck();
    PackRGB(out, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    return true;
  };
  // The source frame of an option, by its slot.
  auto findSource = [&](const char* option, uint16_t source, int* at) {
    if (set->FindIndex(source, at)) return true;
    PrintMessage("SCRIPT ERROR (EditFrame %s): Could not find frame %d", option, source);
    return false;
  };
  for (i = 1; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-MIRROR")) {
      const char* value = nullptr;
      if (!reader.GetNextString(arg, &value)) return ScriptCommandFail(engine);
      int type = 0;
      // Only the first letter counts, and other text is read as the type number itself: "-MIRROR
      // H" and "-MIRROR 4" do the same.
      switch (value[0]) {
        case 'V': type = 2; break;
        case 'R': type = 3; break;
        case 'H': type = 4; break;
        case 'L': type = 5; break;
        case 'F': type = 6; break;
        default: type = std::atoi(value); break;
      }
      if (!image.Mirror(type)) return fail("SCRIPT ERROR (EditFrame -MIRROR): Could not rescan for frame %d", id);
    } else if (Is(arg, "-COPYSEC")) {
      // The seven values are the source frame, the target x and y, and two corners of the source
      // rectangle.
      if (!reader.CheckArgs(arg, 7)) return ScriptCommandFail(engine);
      const uint16_t source = static_cast<uint16_t>(reader.GetNextIntNoCheck());
      int32_t v[6];
      for (int32_t& value : v) value = reader.GetNextIntNoCheck();
      const int32_t dx = v[0], dy = v[1], x1 = v[2], y1 = v[3], x2 = v[4], y2 = v[5];
      int at = 0;
      if (!set->FindIndex(source, &at))
        return fail("SCRIPT ERROR (EditFrame -COPYSEC): Could not find frame %d", source);
      AttachedFrame from;
      if (!from.Attach(set, at)) return fail("SCRIPT ERROR (EditFrame -COPYSEC): Could not get frame %d", source);
      const int32_t dstY = height - std::abs(y2 - y1 + 1) - dy;
      // Both corners belong to the rectangle and may come in either order: x from 4 to 7, or from
      // 7 to 4, makes 4 columns.
      const int32_t columns = std::abs(x2 - x1) + 1, rows = std::abs(y2 - y1) + 1;
      // A rectangle that does not fit whole is not copied at all.
      const bool fits = dx >= 0 && dstY >= 0 && dx + columns <= image.width && dstY + rows <= image.height;
      // The source rows are turned around as well: with height 32, a y1 of 0 becomes row 31. The
      // fit test comes first, so a rectangle that sticks out never reaches CopyRect.
      if (!fits || !image.CopyRect(&from.image, dx, dstY, x1, height - y1 - 1, x2, height - y2 - 1))
        return fail("SCRIPT ERROR (EditFrame -COPYSEC): Could not copy into frame %d", id);
    } else if (Is(arg, "-TCOLOR")) {
      if (!readColour(arg, transparent)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-COLOR")) {
      if (!readColour(arg, colour)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-TCOPY")) {
      const char* value = nullptr;
      if (!reader.GetNextString(arg, &value)) return ScriptCommandFail(engine);
      int at = 0;
      // The source may be "PC" here, while -COPY, -COPYSEC and -COPYCOLOR take numbers only.
      if (!findSource(arg, FrameArg(*this, value), &at)) return ScriptCommandFail(engine);
      if (!image.CopyTransparent(set->GetAt(at), transparent))
        return fail("SCRIPT ERROR (EditFrame -TCOPY): Could not copy into frame %d", id);
    } else if (Is(arg, "-COPYCOLOR")) {
      if (!reader.CheckArgs(arg, 3)) return ScriptCommandFail(engine);
      const uint16_t source = static_cast<uint16_t>(reader.GetNextIntNoCheck());
      const int32_t x = reader.GetNextIntNoCheck(), y = height - 1 - reader.GetNextIntNoCheck();
      int at = 0;
      if (!findSource(arg, source, &at)) return ScriptCommandFail(engine);
      AttachedFrame from;
      if (!from.Attach(set, at)) return fail("SCRIPT ERROR (EditFrame -COPYCOLOR): Could not get frame %d", source);
      // Writes straight into the working colour, so later -PIXELS and -REPCOLOR options use the
      // colour picked here.
      if (!from.image.GetPixel(colour, x, y)) {
        PrintMessage("SCRIPT ERROR (EditFrame -COPYCOLOR): Could not get pixel %d %d from frame %d", x, y, source);
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-PIXELS")) {
      // At least one x and y pair must follow; the exact number is found below.
      if (!reader.CheckArgs(arg, 2)) return ScriptCommandFail(engine);
      int last = i;
      // Moves last to the final value before the next option. With the option at 3 and values at 4
      // to 7, last is 7 and 7 - 3 = 4 values make two pixels.
      SkipToNextOption(line, line->ArgCount, &last);
      if ((last - i) % 2 != 0) {
        PrintMessage("SCRIPT ERROR (EditFrame -PIXELS): Uneven number of args");
        return ScriptCommandFail(engine);
      }
      // Each round reads two values and so moves i on by two. The even count checked above makes
      // it stop exactly at last. Pixels set before a failing one remain.
      while (i < last) {
        const int32_t x = reader.GetNextIntNoCheck(), y = height - 1 - reader.GetNextIntNoCheck();
        if (!image.SetPixel(colour, x, y)) {
          PrintMessage("SCRIPT ERROR (EditFrame -PIXELS): Could not set pixel for frame %d at %d %d", id, x, y);
          return ScriptCommandFail(engine);
        }
      }
    } else if (Is(arg, "-REPCOLOR")) {
      // The three numbers name the colour to look for; its replacement is the current working
      // colour, black unless set before.
      uint8_t from[8] = {};
      if (!readColour(arg, from)) return ScriptCommandFail(engine);
      if (!image.ReplaceColor(from, colour)) {
        PrintMessage("SCRIPT ERROR (EditFrame -REPCOLOR): Could not replace color %d %d %d for frame %d", from[2],
                     from[1], from[0], id);
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-COPY")) {
      int32_t source = 0;
      if (!reader.GetNextInt(arg, &source)) return ScriptCommandFail(engine);
      int at = 0;
      if (!findSource(arg, static_cast<uint16_t>(source), &at)) return ScriptCommandFail(engine);
      // The source is a frame of the same set and so has the size that SetBytes relies on.
      if (!image.SetBytes(set->GetAt(at)))
        return fail("SCRIPT ERROR (EditFrame -COPY): Could not copy into frame %d", id);
    } else if (Is(arg, "-LOAD")) {
      const char* name = nullptr;
      if (!reader.GetNextString(arg, &name)) return ScriptCommandFail(engine);
      // Loaded into a picture of its own: the frame changes only when it fits.
      CBArray loaded;
      if (!LoadDataImage(*this, name, &loaded)) {
        PrintMessage("SCRIPT ERROR (EditFrame -LOAD): Could not load %s", name);
        return ScriptCommandFail(engine);
      }
      // The same size rule as in CreateFrame: SetBytes cannot tell how long its source is.
      if (loaded.height != set->height || loaded.width != set->width || loaded.depth != set->depth) {
        PrintMessage("SCRIPT ERROR (EditFrame -LOAD): Dims %d %d %d do not match %d %d %d", loaded.height, loaded.width,
                     loaded.depth, set->height, set->width, set->depth);
        return ScriptCommandFail(engine);
      }
      image.SetBytes(loaded.data);
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  return 1;
}

// Removes a frame for good: the 1 passed to the set stands where a replacing CreateFrame passes 0
// to keep the buffer. Nothing goes to the reverse list.
int CGame::ScriptCmdDeleteFrame(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DeleteFrame";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  CBArraySet* set = OHDisplay ? OHDisplay->GetFrameSet() : nullptr;
  if (!set) {
    PrintMessage("SCRIPT ERROR (DeleteFrame): Could not get frameset");
    return ScriptCommandFail(engine);
  }
  if (!set->RemoveByID(id, 1)) {
    PrintMessage("SCRIPT ERROR (DeleteFrame): Could not delete ID %d", id);
    return ScriptCommandFail(engine);
  }
  // Done only after a successful removal; an unknown ID leaves the display's objects alone.
  DropDisplayedSetObjects();
  return 1;
}

// The tile counterpart of DeleteFrame, likewise without a reverse entry.
int CGame::ScriptCmdDeleteTile(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DeleteTile";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  // A missing tile set and an unknown ID end in the same message; the set is tested first so that
  // it is never called through a null pointer.
  if (!OHTileSet || !OHTileSet->Remove(id, 1)) {
    PrintMessage("SCRIPT ERROR (DeleteTile): Could not delete ID %d", id);
    return ScriptCommandFail(engine);
  }
  DropDisplayedSetObjects();
  return 1;
}
