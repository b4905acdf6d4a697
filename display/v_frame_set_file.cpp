// The vector-frame set file: "FS:" and "F:" lines, the element lines, the image-composition lines and IMAGEREFCOPY.
#include "display/v_frame_set_file.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "display/v_frame.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/colors.h"
#include "framework/text/keyword_table.h"
#include "framework/text/line_fields.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

constexpr size_t kPathSize = 1024;
// A PIXELS list holds its point count twice in a 32-bit count.
constexpr int64_t kMaxPixelPoints = INT32_MAX / 2;

// Compares addresses, not contents. The loader uses it to learn whether freeing a frame would
// leave its current image dangling.
bool FrameHoldsImage(const CVPTList* frame, const CBArray* image) {
  if (!frame || !image) return false;
  for (int32_t pos = 1; pos <= frame->GetSize(); ++pos)
    if (frame->GetTag(pos) == kVFImage && frame->Get(pos) == image) return true;
  return false;
}

// Also a comparison by address; slots of a set count from 0, unlike those of a frame.
bool SetHoldsFrame(const CVPIList* set, const CVPTList* frame) {
  if (!set || !frame) return false;
  for (int32_t pos = 0; pos < set->GetSize(); ++pos)
    if (set->Get(pos) == frame) return true;
  return false;
}

// Turns the lines of one file into a set by keeping a current set, frame, image and composition
// colour. Each line works on what earlier lines left: F: needs a set, element lines need a frame,
// and the IC lines need an image. The set and frame may instead come from the context. A handler
// that returns false ends the load.
class VFrameLoader {
 public:
  // A set from the context stays the caller's: setOwned_ remains false, so the destructor will not
  // free it. The directory pointer is kept, not copied, and must outlive the loader.
  VFrameLoader(const char* directory, const CVFLoadContext* context) : directory_(directory) {
    if (context) {
      set_ = context->set;
      frame_ = context->frame;
      elementsOnly_ = context->elementsOnly;
    }
    // Until an ICCOLOR line changes it, drawing is done in black.
    PackRGB(composition_, 0, 0, 0);
  }
  ~VFrameLoader() {
    // Covers every failing path: a set made by this load is still owned here unless Run reached
    // the end of the file.
    if (setOwned_) FreeVFrameSet(set_);
  }

  // Runs the whole file; the set, or null after the failure messages.
  CVPIList* Run(CDataFileReader& reader) {
    while (char* keyword = reader.NextKeyword()) {
      // The first failing line ends the load. Elements and frames already added to the context's
      // frame or set are not taken back.
      if (!Line(reader, keyword)) {
        PrintMessage("ERROR (LoadCreateVFrameSet): Failed");
        return nullptr;
      }
    }
    // Ownership passes to the caller here, so the destructor leaves the set alone. If no FS: line
    // replaced it, this is the set from the context.
    setOwned_ = false;
    return set_;
  }

 private:
  bool Line(CDataFileReader& reader, const char* keyword) {
    // The word is looked up before the rest of the line is read over it.
    const Key key = Keys().Find(keyword);
    // PIXELS reads its numbers from the reader itself, so it must branch off before the rest of
    // the line is consumed below. The skip afterwards drops whatever follows the last pair.
    if (key == Key::kPixels) {
      const bool ok = Pixels(reader);
      reader.SkipLine();
      return ok;
    }
    // A keyword with nothing after it must parse as an empty line, not as the text left from the
    // previous one.
    if (!ScanRestOfLineInto(reader.file, &line_)) line_.clear();
    reader.SkipLine();
    CLineFields f(line_.c_str());
    // With elementsOnly_ the file may only fill the frame it was given, so a line that would
    // switch set or frame fails the load.
    if (elementsOnly_ && (key == Key::kSet || key == Key::kFrame)) return false;
    switch (key) {
      case Key::kSet: return NewSet(f);
      case Key::kFrame: return NewFrame(f);
      case Key::kLine: return Coords(f, kVFLine);
      case Key::kVFill: return Coords(f, kVFVFill);
      case Key::kHFill: return Coords(f, kVFHFill);
      case Key::kBox: return Coords(f, kVFBox);
      case Key::kFillSpec: return FillSpec(f);
      case Key::kImage: return Image(f);
      case Key::kImageRef: return ImageRef(f);
      case Key::kFrameRef: return FrameRef(f);
      case Key::kColor: return Color(f);
      case Key::kRev: return Rev(f);
      case Key::kScale: return Scale(f, kVFScale);
      case Key::kRA: return Scale(f, kVFRA);
      case Key::kRA2: return Scale(f, kVFRA2);
      case Key::kCScale: return Scale(f, kVFCScale);
      case Key::kOffset: return Offset(f);
      case Key::kType: return Type(f);
      case Key::kCEnd: return Marker(kVFCEnd);
      case Key::kCElse: return Marker(kVFCElse);
      case Key::kDbgOn: return Marker(kVFDbgOn);
      case Key::kDbg: return Marker(kVFDbg);
      case Key::kTest: return Marker(kVFTest);
      case Key::kCLine: return CLine(f);
      case Key::kPatBox: return PatBox(f);
      case Key::kICColor: return ICColor(f);
      case Key::kICCopyImage: return ICCopyImage(f);
      case Key::kICImageBox: return ICDraw(f, 0);
      case Key::kICImageLine: return ICDraw(f, 1);
      case Key::kICImageVFill: return ICDraw(f, 2);
      case Key::kICRepImageColor: return ICReplaceColor(f);
      case Key::kImageRefCopy: return ImageRefCopy(f);
      // PIXELS was handled above; it is listed so that the switch names every key.
      case Key::kPixels:
      case Key::kNone: break;
    }
    return true;  // an unknown keyword: its line is passed over
  }

  enum class Key {
    kNone,
    kSet,
    kFrame,
    kLine,
    kVFill,
    kHFill,
    kBox,
    kFillSpec,
    kImage,
    kImageRef,
    kFrameRef,
    kColor,
    kRev,
    kScale,
    kRA,
    kRA2,
    kCScale,
    kOffset,
    kType,
    kCEnd,
    kCElse,
    kDbgOn,
    kDbg,
    kTest,
    kCLine,
    kPatBox,
    kICColor,
    kICCopyImage,
    kICImageBox,
    kICImageLine,
    kICImageVFill,
    kICRepImageColor,
    kImageRefCopy,
    kPixels,
  };
  // The table is built on the first call and shared by later loads. A new keyword needs an enum
  // value, an entry here and a case in Line.
  static const KeywordTable<Key>& Keys() {
    static const KeywordTable<Key> keys(
        {
            {"FS:", Key::kSet},
            {"F:", Key::kFrame},
            {"LINE", Key::kLine},
            {"VFILL", Key::kVFill},
            {"HFILL", Key::kHFill},
            {"BOX", Key::kBox},
            {"HFILLFVL", Key::kFillSpec},
            {"IMAGE", Key::kImage},
            {"IMAGEREF", Key::kImageRef},
            {"FRAME", Key::kFrameRef},
            {"COLOR", Key::kColor},
            {"REV", Key::kRev},
            {"SCALE", Key::kScale},
            {"RA", Key::kRA},
            {"RA2", Key::kRA2},
            {"CSCALE", Key::kCScale},
            {"OFFSET", Key::kOffset},
            {"TYPE", Key::kType},
            {"CEND", Key::kCEnd},
            {"CELSE", Key::kCElse},
            {"DBGON", Key::kDbgOn},
            {"DBG", Key::kDbg},
            {"TEST", Key::kTest},
            {"CLINE", Key::kCLine},
            {"PPATBOX", Key::kPatBox},
            {"ICCOLOR", Key::kICColor},
            {"ICCOPYIMAGE", Key::kICCopyImage},
            {"ICIMAGEBOX", Key::kICImageBox},
            {"ICIMAGELINE", Key::kICImageLine},
            {"ICIMAGEVFILL", Key::kICImageVFill},
            {"ICREPIMAGECOLOR", Key::kICRepImageColor},
            {"IMAGEREFCOPY", Key::kImageRefCopy},
            {"PIXELS", Key::kPixels},
        },
        Key::kNone);
    return keys;
  }

  // ---- sets and frames ----

  bool NewSet(CLineFields& f) {
    int32_t count = 0;
    // A count of 0 is accepted here, but NewFrame will refuse to add to such a set.
    if (!f.Int(&count) || count < 0) return false;
    // The new set is complete before the old one is touched, so a failure here leaves the old set
    // in place for the destructor.
    auto* set = new (std::nothrow) CVPIList;
    if (!set || !set->Init(count, 0)) {
      delete set;
      return false;
    }
    // A set this load made before is not returned and nobody else holds it:
    // it goes now, and with it the frame and image that belonged to it.
    if (setOwned_) {
      // A current frame that came from the context and lies outside the old set stays valid and
      // remains current.
      if (SetHoldsFrame(set_, frame_)) frame_ = nullptr;
      // These checks walk the old frames, so they have to run before the set is freed. The loop
      // stops once image_ has been cleared.
      for (int32_t pos = 0; image_ && pos < set_->GetSize(); ++pos)
        if (FrameHoldsImage(static_cast<CVPTList*>(set_->Get(pos)), image_)) image_ = nullptr;
      FreeVFrameSet(set_);
    }
    set_ = set;
    setOwned_ = true;
    return true;
  }

  // Adds an empty frame with the given number of slots under the ID and makes it current. The
  // count must cover the elements that follow, as Append fails when the frame takes no more.
  bool NewFrame(CLineFields& f) {
    uint16_t id = 0;
    int32_t count = 0;
    if (!set_ || !f.U16(&id) || !f.Int(&count) || count < 0) return false;
    // The slot at the rotating position is read below, so the set needs at least one.
    if (set_->GetSize() < 1) return false;
    auto* frame = new (std::nothrow) CVPTList;
    if (!frame || !frame->Init(count)) {
      delete frame;
      return false;
    }
    // The rotating insert may take the slot of an earlier frame, which is
    // then out of reach: free it at once (clearing the current image first
    // when it was one of its elements).
    auto* displaced = static_cast<CVPTList*>(set_->Get(set_->GetRotatingPos()));
    if (!set_->Add(id, frame)) {
      delete frame;
      return false;
    }
    // Done only after the insert succeeded; on failure the set would still be holding the earlier
    // frame.
    if (displaced && displaced != frame) {
      if (FrameHoldsImage(displaced, image_)) image_ = nullptr;
      FreeVFrame(displaced);
    }
    // image_ is not reset, so IC lines after this one go on working on the earlier image until
    // IMAGE or IMAGEREFCOPY sets another.
    frame_ = frame;
    return true;
  }

  // Appends a record to the current frame; the record is freed when it cannot be.
  bool Append(void* record, uint16_t kind) {
    // Null means the allocation failed. Testing it here lets the handlers pass on the result of
    // new unchecked.
    if (!record) return false;
    if (!frame_ || !frame_->Add(nullptr, record, kind)) {
      // Append owns the record from the moment it is called, so a caller must not free it or use
      // it after a false result.
      DeleteVFElement(kind, record);
      return false;
    }
    return true;
  }

  // ---- element lines ----

  bool Coords(CLineFields& f, uint16_t kind) {
    int32_t v[4];
    // Fields are taken left to right and the first one missing ends the test. Nothing is allocated
    // until all four are read.
    if (!frame_ || !f.Int(&v[0]) || !f.Int(&v[1]) || !f.Int(&v[2]) || !f.Int(&v[3])) return false;
    auto* r = new (std::nothrow) CVFCoords;
    if (r) *r = {ToS16(v[0]), ToS16(v[1]), ToS16(v[2]), ToS16(v[3])};
    return Append(r, kind);
  }

  bool FillSpec(CLineFields& f) {
    int32_t v[4];
    if (!frame_ || !f.Int(&v[0]) || !f.Int(&v[1]) || !f.Int(&v[2]) || !f.Int(&v[3])) return false;
    auto* r = new (std::nothrow) CVFFillSpec;
    // The fields are x, y1, y2 and direction. The direction keeps only its low byte, so 257 is
    // stored as 1, which means left.
    if (r) *r = {ToS16(v[0]), ToS16(v[1]), ToS16(v[2]), static_cast<uint8_t>(v[3])};
    return Append(r, kVFHFillFVL);
  }

  // The path of an image file named by the line: inside the loader's directory only.
  bool ImagePath(const std::string& name, char* path) const {
    return BuildDirPath(path, kPathSize, directory_, name.c_str()) == 1;
  }

  bool Image(CLineFields& f) {
    std::string name;
    char path[kPathSize];
    if (!frame_ || !f.Word(&name) || !ImagePath(name, path)) return false;
    auto image = std::unique_ptr<CBArray>(new (std::nothrow) CBArray);
    if (!image || !image->Load(path)) return false;
    // Append frees the image when it fails, so the unique_ptr must let go first or the image would
    // be freed twice.
    CBArray* loaded = image.release();
    if (!Append(loaded, kVFImage)) return false;
    // Set only after the append succeeded; before that the pointer could name a freed image.
    image_ = loaded;
    return true;
  }

  bool ImageRef(CLineFields& f) {
    uint16_t id = 0, pos = 0;
    // The ID and position are not checked against the set, so a reference may name a frame that
    // comes later in the file.
    if (!frame_ || !f.U16(&id) || !f.U16(&pos)) return false;
    auto* r = new (std::nothrow) CWordPair;
    if (r) *r = {id, pos};
    return Append(r, kVFImageRef);
  }

  bool FrameRef(CLineFields& f) {
    uint16_t id = 0;
    if (!frame_ || !f.U16(&id)) return false;
    // The frame ID is stored unchecked, as in ImageRef.
    auto* r = new (std::nothrow) uint16_t(id);
    return Append(r, kVFFrame);
  }

  bool Color(CLineFields& f) {
    int32_t v[3];
    if (!frame_ || !f.Int(&v[0]) || !f.Int(&v[1]) || !f.Int(&v[2])) return false;
    auto* r = new (std::nothrow) CColorRGB;
    // Each channel keeps its low eight bits: 255 stays 255, while 256 becomes 0 and 300 becomes
    // 44.
    if (r) *r = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
    return Append(r, kVFColor);
  }

  bool Rev(CLineFields& f) {
    int32_t v[4];
    if (!frame_ || !f.Int(&v[0]) || !f.Int(&v[1]) || !f.Int(&v[2]) || !f.Int(&v[3])) return false;
    // Any nonzero field sets its bit: the line values 1 0 0 1 give 1 + 8 = 9.
    const uint8_t bits = static_cast<uint8_t>((v[0] ? kVFRevX1 : 0) | (v[1] ? kVFRevY1 : 0) | (v[2] ? kVFRevX2 : 0) |
                                              (v[3] ? kVFRevY2 : 0));
    return Append(new (std::nothrow) uint8_t(bits), kVFRev);
  }

  bool Scale(CLineFields& f, uint16_t kind) {
    CVFScalePair pair;
    // Both factors must be present; the defaults of 1 in the pair do not stand in for a missing
    // one.
    if (!frame_ || !f.Float(&pair.x) || !f.Float(&pair.y)) return false;
    auto* r = new (std::nothrow) CVFScalePair(pair);
    return Append(r, kind);
  }

  bool Offset(CLineFields& f) {
    int32_t x = 0, y = 0;
    if (!frame_ || !f.Int(&x) || !f.Int(&y)) return false;
    auto* r = new (std::nothrow) CWordPair;
    // The fields are read as signed numbers but held in unsigned words, so code using an OFFSET
    // must turn them back into signed values.
    if (r) *r = {ToU16(x), ToU16(y)};
    return Append(r, kVFOffset);
  }

  bool Type(CLineFields& f) {
    uint16_t mode = 0;
    if (!frame_ || !f.U16(&mode)) return false;
    // The mode is read as 16 bits and stored in one byte, so 258 becomes 2.
    return Append(new (std::nothrow) uint8_t(static_cast<uint8_t>(mode)), kVFType);
  }

  bool Marker(uint16_t kind) {
    if (!frame_) return false;
    // Append is not needed: the shared marker is never freed, so a failed add leaves nothing to
    // clean up.
    return frame_->Add(nullptr, VFMarker(), kind) == 1;
  }

  // The count and the pairs come from the file itself, over as many lines as
  // they take; the list grows with the pairs actually read, so a count the
  // file does not back allocates nothing.
  bool Pixels(CDataFileReader& reader) {
    int32_t count = 0;
    // The limit keeps the doubled count within 32 bits: 1073741823 points give 2147483646 values,
    // one below the largest int32_t.
    if (!frame_ || !reader.ReadInt(&count) || count < 0 || count > kMaxPixelPoints) return false;
    std::vector<int16_t> values;
    for (int32_t i = 0; i < count; ++i) {
      int32_t x = 0, y = 0;
      // A count larger than the pairs that follow fails here, and the vector releases what was
      // gathered.
      if (!reader.ReadInt(&x) || !reader.ReadInt(&y)) return false;
      values.push_back(ToS16(x));
      values.push_back(ToS16(y));
    }
    auto list = std::unique_ptr<CVFPixelList>(new (std::nothrow) CVFPixelList);
    if (!list) return false;
    if (!values.empty()) {
      // The list takes a plain array because its destructor uses delete[]. If this allocation
      // fails, the unique_ptr frees the list.
      list->values = new (std::nothrow) int16_t[values.size()];
      if (!list->values) return false;
      memcpy(list->values, values.data(), values.size() * sizeof(int16_t));
    }
    // Counts values, so 3 points are stored as 6. PIXELS with a count of 0 still appends an
    // element, with null values.
    list->count = static_cast<int32_t>(values.size());
    return Append(list.release(), kVFPixels);
  }

  bool CLine(CLineFields& f) {
    int32_t v[4];
    if (!frame_ || !f.Int(&v[0]) || !f.Int(&v[1]) || !f.Int(&v[2]) || !f.Int(&v[3])) return false;
    // Options are gathered in a local spec and the record is made last, so the early returns below
    // have nothing to free.
    CVFCLineSpec spec;
    spec.x1 = ToS16(v[0]);
    spec.y1 = ToS16(v[1]);
    spec.x2 = ToS16(v[2]);
    spec.y2 = ToS16(v[3]);
    std::string option, value;
    // Takes at most two options, in either order: "-RT 1 -RAM 0.5" sets truncate to 1 and shift to
    // 0.5. A repeated option overwrites the first, and words after the second option are not
    // looked at.
    for (int taken = 0; taken < 2 && f.Word(&option); ++taken) {
      if (option == "-RT") {
        if (!f.Word(&value)) {
          PrintMessage("ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param");
          return false;
        }
        spec.truncate = static_cast<uint8_t>(ParseDecimal(value.c_str()));
      } else if (option == "-RAM") {
        if (!f.Word(&value)) {
          PrintMessage("ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param");
          return false;
        }
        spec.shift = ParseFloatText(value.c_str());
      } else {
        PrintMessage("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: %s", option.c_str());
        return false;
      }
    }
    return Append(new (std::nothrow) CVFCLineSpec(spec), kVFCLine);
  }

  bool PatBox(CLineFields& f) {
    uint16_t v[4];
    if (!frame_ || !f.U16(&v[0]) || !f.U16(&v[1]) || !f.U16(&v[2]) || !f.U16(&v[3])) return false;
    CVFPatBoxSpec spec;
    spec.width = v[0];
    spec.height = v[1];
    // The skips are read as 16 bits but kept in one byte each, so values above 255 lose their high
    // part.
    spec.xSkip = static_cast<uint8_t>(v[2]);
    spec.ySkip = static_cast<uint8_t>(v[3]);
    std::string option, x, y;
    // At most two options in either order. -OFFSET takes the two words after it as its values, and
    // they do not count as options: "-OFFSET 2 3 -FAST" uses both turns.
    for (int taken = 0; taken < 2 && f.Word(&option); ++taken) {
      if (option == "-OFFSET") {
        if (!f.Word(&x)) {
          PrintMessage("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X");
          return false;
        }
        if (!f.Word(&y)) {
          PrintMessage("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y");
          return false;
        }
        spec.xStart = static_cast<uint8_t>(ParseDecimal(x.c_str()));
        spec.yStart = static_cast<uint8_t>(ParseDecimal(y.c_str()));
      } else if (option == "-FAST") {
        spec.flags |= kVFPatBoxFast;
      } else {
        PrintMessage("ERROR (LoadCreateVFrameSet/PPATBOX): Invalid option: %s", option.c_str());
        return false;
      }
    }
    return Append(new (std::nothrow) CVFPatBoxSpec(spec), kVFPPatBox);
  }

  // ---- image composition ----

  // The composition colour is a 4-byte pixel; only images of up to 4 bytes a
  // pixel can be drawn on with it.
  bool ImageDrawable() const { return image_ && image_->data && image_->depth >= 1 && image_->depth <= 4; }

  bool ICColor(CLineFields& f) {
    int32_t v[3];
    // The line needs a current image even though it only sets the colour, so an ICCOLOR before the
    // first image fails the load.
    if (!frame_ || !image_ || !f.Int(&v[0]) || !f.Int(&v[1]) || !f.Int(&v[2])) return false;
    // The colour outlasts the image and frame it was set under and holds until the next ICCOLOR.
    PackRGB(composition_, static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]));
    return true;
  }

  bool ICCopyImage(CLineFields& f) {
    std::string name;
    uint16_t v[6];
    if (!frame_ || !image_ || !f.Word(&name)) return false;
    // Six numbers are required; they go to CopyRect in the order of the line.
    for (uint16_t& value : v)
      if (!f.U16(&value)) return false;
    char path[kPathSize];
    if (!ImagePath(name, path)) return false;
    // The source image lives only for this call and is freed on every return. Just the copied part
    // stays, in the current image.
    CBArray source;
    if (!source.Load(path) || !image_->CopyRect(&source, v[0], v[1], v[2], v[3], v[4], v[5])) {
      PrintMessage("ERROR (ICCOPYIMAGE): Failed");
      return false;
    }
    return true;
  }

  // The value of what selects both the operation and its message: 0 box, 1 line, 2 vertical fill.
  // Any further value would need an entry in kFailed as well.
  bool ICDraw(CLineFields& f, int what) {
    uint16_t v[4];
    if (!frame_ || !image_ || !f.U16(&v[0]) || !f.U16(&v[1]) || !f.U16(&v[2]) || !f.U16(&v[3])) return false;
    static const char* const kFailed[] = {"ERROR (ICIMAGEBOX): Failed", "ERROR (ICIMAGELINE): Failed",
                                          "ERROR (ICIMAGEVFILL): Failed"};
    int done = 0;
    // An image that cannot be drawn on leaves done at 0, so it is reported in the same way as a
    // failed drawing.
    if (ImageDrawable()) {
      if (what == 0)
        done = image_->FillBox(composition_, v[0], v[1], v[2], v[3]);
      else if (what == 1)
        done = image_->DrawLine(composition_, v[0], v[1], v[2], v[3]);
      else
        done = image_->VFillFromLine(composition_, composition_, v[0], v[1], v[2], v[3], 0, 0);
    }
    if (!done) {
      PrintMessage("%s", kFailed[what]);
      return false;
    }
    return true;
  }

  bool ICReplaceColor(CLineFields& f) {
    int32_t v[3];
    if (!image_ || !f.Int(&v[0]) || !f.Int(&v[1]) || !f.Int(&v[2])) return false;
    uint8_t from[4];
    PackRGB(from, static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]));
    // The line names only the colour to be replaced; the new one is the composition colour, so
    // ICCOLOR has to come first unless black is wanted.
    if (!ImageDrawable() || !image_->ReplaceColor(from, composition_)) {
      PrintMessage("ERROR (ICREPIMAGECOLOR): Failed");
      return false;
    }
    return true;
  }

  bool ImageRefCopy(CLineFields& f) {
    uint16_t id = 0;
    int16_t n = 0;
    if (!frame_ || !set_ || !f.U16(&id) || !f.S16(&n)) return false;
    // The frame is looked up now, unlike in IMAGEREF, so it must already be in the set when this
    // line is read.
    auto* source = static_cast<CVPTList*>(set_->GetByID(id));
    if (!source) {
      PrintMessage("ERROR (IMAGEREFCOPY): Could not get frame %d", id);
      return false;
    }
    // The number counts IMAGE elements, not slots, and a value below 1 picks the first.
    CBArray* image = GetVFrameImage(source, n);
    if (!image) {
      PrintMessage("ERROR (IMAGEREFCOPY): Could not get image %d", n);
      return false;
    }
    auto copy = std::unique_ptr<CBArray>(new (std::nothrow) CBArray);
    if (!copy) {
      PrintMessage("ERROR (IMAGEREFCOPY): Could not create new image object");
      return false;
    }
    // The current frame gets an image of its own, so later IC lines draw on the copy and leave the
    // source frame's image as it was.
    if (!copy->Copy(image)) {
      PrintMessage("ERROR (IMAGEREFCOPY): Could not init new image by copy");
      return false;
    }
    // The unique_ptr keeps the copy until the frame has accepted it, so a refused add frees it on
    // return.
    if (!frame_->Add(nullptr, copy.get(), kVFImage)) {
      PrintMessage("ERROR (IMAGEREFCOPY): Could not create add new image to frame");
      return false;
    }
    image_ = copy.release();
    return true;
  }

  const char* directory_;
  // Either the context's set or one made by this load; setOwned_ tells which.
  CVPIList* set_ = nullptr;
  bool setOwned_ = false;  // made by this load: freed unless it is returned
  // Never freed through this pointer. It must be cleared or replaced when the set that holds the
  // frame goes.
  CVPTList* frame_ = nullptr;
  bool elementsOnly_ = false;
  // Points at an image owned by a frame. Any code that frees a frame has to clear this first if
  // the image is among its elements.
  CBArray* image_ = nullptr;
  uint8_t composition_[4];
  // Kept as a member so that its buffer is reused from line to line.
  std::string line_;
};

}  // namespace

// A null context means the file must make its own set with FS: before the first F: line. A null
// file name, a refused path or a file that does not open gives null before any loader exists.
CVPIList* LoadCreateVFrameSet(const char* directory, const char* fileName, const CVFLoadContext* context) {
  char path[kPathSize];
  if (!fileName || BuildDirPath(path, sizeof(path), directory, fileName) != 1) return nullptr;
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  // The same directory is passed on, so the images named in the file are looked for beside it.
  VFrameLoader loader(directory, context);
  return loader.Run(reader);
}
