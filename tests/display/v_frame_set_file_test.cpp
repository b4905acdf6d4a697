// The vector-frame set file: every line kind with its fields, options and errors, composition lines, IMAGEREFCOPY, the
// context and refused names.
#include "display/v_frame_set_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vector_fixture.h"

namespace {

using VFrameSetFile = VectorTest;

// Returns the element at pos, counted from 1, as a T. The tag is checked first because the stored
// pointer carries no type: T must be the type that belongs to kind. A wrong tag is recorded as a
// failure but does not stop the cast, since an ASSERT cannot be used in a function that returns a
// value.
template <typename T>
const T* Element(const CVPTList* frame, int pos, uint16_t kind) {
  EXPECT_EQ(frame->GetTag(pos), kind) << "element " << pos;
  return static_cast<const T*>(frame->Get(pos));
}

// Gives null when the set has no frame with this ID.
const CVPTList* Frame(CVPIList* set, uint16_t id) { return static_cast<const CVPTList*>(set->GetByID(id)); }

// A good picture beside the data directory, which no line may reach.
void WriteOutsideImage() {
  // The picture is a valid one saved in the working directory, so a line that names it can be
  // refused only for where it lies, not for what it holds.
  CBArray picture;
  ASSERT_EQ(picture.Init(2, 2, 4), 1);
  ASSERT_EQ(picture.Save("outside.bai"), 1);
}

TEST_F(VFrameSetFile, ReadsEveryElementLineWithItsFields) {
  WriteImage("wall.bai", 3, 2, 10, 20, 30);
  // The 24 slots declared for frame 7 match the 24 element lines exactly, so position n below is
  // the nth element line. PIXELS takes one slot although its values cover three more lines.
  CVPIList* set = LoadFrames(
      "FS: 4\n"
      "F: 7 24\n"
      "LINE 1 2 -3 4\n"
      "VFILL 5 6 7 8\n"
      "HFILL 9 10 11 12\n"
      "BOX -1 -2 300 400\n"
      "HFILLFVL 1 2 3 2\n"
      "IMAGE wall.bai\n"
      "IMAGEREF 9 6\n"
      "FRAME 12\n"
      "COLOR 255 128 7\n"
      "REV 1 0 0 1\n"
      "SCALE 0.5 2\n"
      "OFFSET -4 5\n"
      "RA 0.25 -0.75\n"
      "RA2 1.5 2.5\n"
      "TYPE 3\n"
      "CSCALE 0.5 0.25\n"
      "CEND\nCELSE\nDBGON\nDBG\nTEST\n"
      "PIXELS 3\n1 2\n3 4\n5 6\n"
      "CLINE 1 2 3 4\n"
      "PPATBOX 10 20 2 3\n");
  ASSERT_NE(set, nullptr);
  // The set keeps the size from its FS: line, here 4, although one frame is defined.
  EXPECT_EQ(set->GetSize(), 4);
  const CVPTList* f = Frame(set, 7);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetSize(), 24);
  const auto* line = Element<CVFCoords>(f, 1, kVFLine);
  EXPECT_EQ(line->x1, 1);
  EXPECT_EQ(line->x2, -3);
  EXPECT_EQ(line->y2, 4);
  EXPECT_EQ(Element<CVFCoords>(f, 2, kVFVFill)->y2, 8);
  EXPECT_EQ(Element<CVFCoords>(f, 3, kVFHFill)->x1, 9);
  EXPECT_EQ(Element<CVFCoords>(f, 4, kVFBox)->y1, -2);
  const auto* fill = Element<CVFFillSpec>(f, 5, kVFHFillFVL);
  EXPECT_EQ(fill->y2, 3);
  EXPECT_EQ(fill->direction, 2);
  const auto* image = Element<CBArray>(f, 6, kVFImage);
  EXPECT_EQ(image->width, 3);
  // Column 2 of row 1 is the last pixel of the 3 x 2 picture.
  EXPECT_EQ(PixelOf(image, 2, 1), RGB(10, 20, 30));
  EXPECT_EQ(Element<CWordPair>(f, 7, kVFImageRef)->x, 9);
  EXPECT_EQ(Element<CWordPair>(f, 7, kVFImageRef)->y, 6);
  EXPECT_EQ(*Element<uint16_t>(f, 8, kVFFrame), 12);
  const auto* colour = Element<CColorRGB>(f, 9, kVFColor);
  EXPECT_EQ(colour->red, 255);
  EXPECT_EQ(colour->green, 128);
  EXPECT_EQ(colour->blue, 7);
  // The four REV numbers are switches packed into one byte: 1 0 0 1 sets the bits for the first
  // and the last.
  EXPECT_EQ(*Element<uint8_t>(f, 10, kVFRev), kVFRevX1 | kVFRevY2);
  EXPECT_FLOAT_EQ(Element<CVFScalePair>(f, 11, kVFScale)->x, 0.5f);
  EXPECT_FLOAT_EQ(Element<CVFScalePair>(f, 11, kVFScale)->y, 2.0f);
  // Read as signed 16-bit, because -4 has the same bits as 65532.
  EXPECT_EQ(static_cast<int16_t>(Element<CWordPair>(f, 12, kVFOffset)->x), -4);
  EXPECT_FLOAT_EQ(Element<CVFScalePair>(f, 13, kVFRA)->y, -0.75f);
  EXPECT_FLOAT_EQ(Element<CVFScalePair>(f, 14, kVFRA2)->x, 1.5f);
  EXPECT_EQ(*Element<uint8_t>(f, 15, kVFType), 3);
  EXPECT_FLOAT_EQ(Element<CVFScalePair>(f, 16, kVFCScale)->y, 0.25f);
  // Elements without fields share one marker pointer instead of having a record each, so their tag
  // is what tells them apart.
  for (int pos = 17; pos <= 21; ++pos) EXPECT_EQ(f->Get(pos), VFMarker());
  EXPECT_EQ(f->GetTag(17), kVFCEnd);
  EXPECT_EQ(f->GetTag(21), kVFTest);
  const auto* pixels = Element<CVFPixelList>(f, 22, kVFPixels);
  // The count on a PIXELS line is in pairs: 3 pairs give 6 stored values.
  ASSERT_EQ(pixels->count, 6);
  EXPECT_EQ(std::vector<int16_t>(pixels->values, pixels->values + 6), (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
  const auto* cline = Element<CVFCLineSpec>(f, 23, kVFCLine);
  // With no options on the line, truncate and shift are both zero.
  EXPECT_EQ(cline->truncate, 0);
  EXPECT_EQ(cline->shift, 0.0f);
  const auto* box = Element<CVFPatBoxSpec>(f, 24, kVFPPatBox);
  EXPECT_EQ(box->width, 10);
  EXPECT_EQ(box->height, 20);
  EXPECT_EQ(box->xSkip, 2);
  EXPECT_EQ(box->ySkip, 3);
  EXPECT_EQ(box->flags, 0);
}

TEST_F(VFrameSetFile, FramesKeepEmptySlotsAndUnknownLinesArePassedOver) {
  CVPIList* set = LoadFrames(
      "FS: 2\n"
      "F: 1 3\n"
      "WOBBLE 1 2 3\n"
      "LINE 0 0 1 1\n"
      "# a comment\n"
      "F: 2 0\n");
  ASSERT_NE(set, nullptr);
  const CVPTList* f = Frame(set, 1);
  EXPECT_EQ(f->GetTag(1), kVFLine);
  // The unknown WOBBLE line used no slot, so LINE is in the first. The two slots never filled have
  // tag 0 and a null element, and a frame declared with 0 slots is valid.
  EXPECT_EQ(f->GetTag(2), 0);
  EXPECT_EQ(f->Get(3), nullptr);
  EXPECT_EQ(Frame(set, 2)->GetSize(), 0);
  EXPECT_TRUE(PrintedLines().empty());
}

// Words are matched whole and in their case, PIXELS as any other: near
// misses are passed over with their line.
TEST_F(VFrameSetFile, WordsNearAKeywordArePassedOver) {
  // Had "f: 2 1" opened a frame, the lines after it would have gone into frame 2. PIXELS may start
  // its values on its own line and go on to the next: 2 pairs are read as 1 2 and 3 4.
  CVPIList* set = LoadFrames(
      "FS: 2\nfs: 5\nFS 5\n"
      "F: 1 4\nf: 2 1\nF 2 1\n"
      "line 0 0 1 1\nLINE: 0 0 1 1\nLINES 0 0 1 1\nbox 0 0 1 1\nBO 0 0 1 1\nColor 1 2 3\nCSCALE: 1 1\n"
      "cend\nCEND:\nDBGONX\npixels 1 2 3\nPIXELS: 1 2 3\nPIXEL 1 2 3\n"
      "PIXELS 2 1 2\n3 4\nCOLOR 1 2 3\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(Frame(set, 2), nullptr);
  const CVPTList* f = Frame(set, 1);
  ASSERT_NE(f, nullptr);
  const auto* pixels = Element<CVFPixelList>(f, 1, kVFPixels);
  ASSERT_EQ(pixels->count, 4);
  EXPECT_EQ(pixels->values[3], 4);
  EXPECT_EQ(Element<CColorRGB>(f, 2, kVFColor)->blue, 3);
  // PIXELS and COLOR fill slots 1 and 2. An empty slot 3 shows that none of the near misses added
  // an element.
  EXPECT_EQ(f->GetTag(3), 0);
  EXPECT_TRUE(PrintedLines().empty());
}

// Lines, colours and scales come from pools: a frame removed from its set,
// a copy freed after its source, and the set freed whole give every one back.
TEST_F(VFrameSetFile, PooledElementsAreFreedWithTheirFramesAndCopies) {
  // The pools are shared by the whole process and may already hold records, so the later checks
  // count from these starting values.
  const size_t coords = RecordPool<CVFCoords>::Shared().Live();
  const size_t colours = RecordPool<CColorRGB>::Shared().Live();
  const size_t scales = RecordPool<CVFScalePair>::Shared().Live();
  std::string text = "FS: 300\n";
  for (int id = 1; id <= 300; ++id)
    text += "F: " + std::to_string(id) + " 4\nCOLOR 1 2 3\nLINE 0 0 " + std::to_string(id) +
            " 1\nSCALE 0.5 2\nBOX 1 1 2 2\n";
  CVPIList* set = LoadFrames(text);
  ASSERT_NE(set, nullptr);
  // LINE and BOX both take a coordinate record, so 300 frames use 600, against 300 colours and 300
  // scales.
  EXPECT_EQ(RecordPool<CVFCoords>::Shared().Live(), coords + 600);
  EXPECT_EQ(RecordPool<CColorRGB>::Shared().Live(), colours + 300);
  EXPECT_EQ(RecordPool<CVFScalePair>::Shared().Live(), scales + 300);
  CVPTList copy;
  ASSERT_EQ(InitByCopyVFrame(Frame(set, 7), &copy), 1);
  // Removes the odd IDs, 150 frames, among them frame 7, the source of the copy. Frame 8 must keep
  // its own line, and the copy must still read 7 after its source is gone.
  for (uint16_t id = 1; id <= 300; id += 2) ASSERT_EQ(RemoveVFrame(set, id), 1);
  EXPECT_EQ(Element<CVFCoords>(Frame(set, 8), 2, kVFLine)->x2, 8);
  FreeVFrameSet(set);
  // Clears the fixture's pointers so that nothing there still refers to the freed set.
  tiles = nullptr;
  frames = nullptr;
  EXPECT_EQ(Element<CVFCoords>(&copy, 2, kVFLine)->x2, 7);
  EXPECT_FLOAT_EQ(Element<CVFScalePair>(&copy, 3, kVFScale)->y, 2.0f);
  // What remains is the copy's own LINE and BOX.
  EXPECT_EQ(RecordPool<CVFCoords>::Shared().Live(), coords + 2);
  // The copy belongs to no set, so its elements are freed one by one. The tag has to go with the
  // pointer, as it is what tells which kind of record is being freed.
  for (int32_t pos = 1; pos <= copy.GetSize(); ++pos) DeleteVFElement(copy.GetTag(pos), copy.Get(pos));
  EXPECT_EQ(RecordPool<CVFCoords>::Shared().Live(), coords);
  EXPECT_EQ(RecordPool<CColorRGB>::Shared().Live(), colours);
  EXPECT_EQ(RecordPool<CVFScalePair>::Shared().Live(), scales);
}

TEST_F(VFrameSetFile, OptionsOfCLineAndPatBox) {
  // Options may come in either order, and -OFFSET takes two numbers, so -FAST is still found after
  // them.
  CVPIList* set = LoadFrames(
      "FS: 1\nF: 1 4\n"
      "CLINE 1 2 3 4 -RT 1 -RAM 0.5\n"
      "CLINE 1 2 3 4 -RAM -2.25 -RT 7 -XX\n"
      "PPATBOX 4 5 1 1 -OFFSET 2 3 -FAST\n"
      "PPATBOX 4 5 300 1 -FAST\n");
  ASSERT_NE(set, nullptr);
  const CVPTList* f = Frame(set, 1);
  EXPECT_EQ(Element<CVFCLineSpec>(f, 1, kVFCLine)->truncate, 1);
  EXPECT_FLOAT_EQ(Element<CVFCLineSpec>(f, 1, kVFCLine)->shift, 0.5f);
  // Two options are taken; a third word is ignored.
  EXPECT_EQ(Element<CVFCLineSpec>(f, 2, kVFCLine)->truncate, 7);
  EXPECT_FLOAT_EQ(Element<CVFCLineSpec>(f, 2, kVFCLine)->shift, -2.25f);
  const auto* box = Element<CVFPatBoxSpec>(f, 3, kVFPPatBox);
  EXPECT_EQ(box->xStart, 2);
  EXPECT_EQ(box->yStart, 3);
  EXPECT_EQ(box->flags, kVFPatBoxFast);
  // Skips are kept in 8 bits: 300 becomes 44.
  EXPECT_EQ(Element<CVFPatBoxSpec>(f, 4, kVFPPatBox)->xSkip, 300 & 0xFF);
}

// One text that must fail to load. lines is the whole file, and what names the case in the test
// output.
struct FailCase {
  const char* what;
  const char* lines;
  const char* message;  // the line's own message, or null
};

// img.bai is 4 x 4, so its coordinates run from 0 to 3 and a 9 lies outside. Elements other than
// PIXELS must find their values on their own line: "COLOR 1 2" fails although a 3 follows on the
// next. IMAGEREFCOPY looks at what has been read so far, so the frame it copies from must come
// earlier in the file, and the current frame needs a free slot for the copy.
const FailCase kFailures[] = {
    {"F: before FS:", "F: 1 1\n", nullptr},
    {"element before F:", "FS: 1\nLINE 0 0 1 1\n", nullptr},
    {"one element more than declared", "FS: 1\nF: 1 1\nLINE 0 0 1 1\nBOX 0 0 1 1\n", nullptr},
    {"a value missing", "FS: 1\nF: 1 1\nLINE 0 0 1\n", nullptr},
    {"values are read from the line only", "FS: 1\nF: 1 1\nCOLOR 1 2\n3\n", nullptr},
    {"a float missing", "FS: 1\nF: 1 1\nSCALE 0.5\n", nullptr},
    {"negative set size", "FS: -1\n", nullptr},
    {"negative frame size", "FS: 1\nF: 1 -1\n", nullptr},
    {"negative pixel count", "FS: 1\nF: 1 1\nPIXELS -1\n", nullptr},
    {"pixels running out", "FS: 1\nF: 1 1\nPIXELS 3\n1 2\n3 4\n", nullptr},
    {"CLINE with a bad option", "FS: 1\nF: 1 1\nCLINE 1 2 3 4 -XX\n",
     "ERROR (LoadCreateVFrameSet/CLINE): Invalid option: -XX"},
    {"CLINE -RT without a number", "FS: 1\nF: 1 1\nCLINE 1 2 3 4 -RT\n",
     "ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param"},
    {"CLINE -RAM without a number", "FS: 1\nF: 1 1\nCLINE 1 2 3 4 -RAM\n",
     "ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param"},
    {"PPATBOX -OFFSET without X", "FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -OFFSET\n",
     "ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X"},
    {"PPATBOX -OFFSET without Y", "FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -OFFSET 3\n",
     "ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y"},
    {"PPATBOX with a bad option", "FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -SLOW\n",
     "ERROR (LoadCreateVFrameSet/PPATBOX): Invalid option: -SLOW"},
    {"a missing image file", "FS: 1\nF: 1 1\nIMAGE none.bai\n", nullptr},
    {"an image above the directory", "FS: 1\nF: 1 1\nIMAGE ../outside.bai\n", nullptr},
    {"an image on a drive", "FS: 1\nF: 1 1\nIMAGE C:outside.bai\n", nullptr},
    {"composition without any image", "FS: 1\nF: 1 1\nICIMAGEBOX 0 0 1 1\n", nullptr},
    {"colour replacement without any image", "FS: 1\nF: 1 1\nICREPIMAGECOLOR 0 0 0\n", nullptr},
    {"a box outside the image", "FS: 1\nF: 1 1\nIMAGE img.bai\nICIMAGEBOX 0 0 9 9\n", "ERROR (ICIMAGEBOX): Failed"},
    {"a line outside the image", "FS: 1\nF: 1 1\nIMAGE img.bai\nICIMAGELINE 0 0 9 0\n", "ERROR (ICIMAGELINE): Failed"},
    {"a fill outside the image", "FS: 1\nF: 1 1\nIMAGE img.bai\nICIMAGEVFILL 0 9 1 9\n",
     "ERROR (ICIMAGEVFILL): Failed"},
    {"a copy from a missing file", "FS: 1\nF: 1 1\nIMAGE img.bai\nICCOPYIMAGE none.bai 0 0 0 0 1 1\n",
     "ERROR (ICCOPYIMAGE): Failed"},
    {"a copy from above the directory", "FS: 1\nF: 1 1\nIMAGE img.bai\nICCOPYIMAGE ../img.bai 0 0 0 0 1 1\n", nullptr},
    {"IMAGEREFCOPY of a frame defined later", "FS: 2\nF: 1 1\nIMAGEREFCOPY 2 1\nF: 2 1\nIMAGE img.bai\n",
     "ERROR (IMAGEREFCOPY): Could not get frame 2"},
    {"IMAGEREFCOPY of a missing image", "FS: 2\nF: 2 1\nIMAGE img.bai\nF: 1 1\nIMAGEREFCOPY 2 2\n",
     "ERROR (IMAGEREFCOPY): Could not get image 2"},
    {"IMAGEREFCOPY into a full frame", "FS: 2\nF: 2 1\nIMAGE img.bai\nF: 1 0\nIMAGEREFCOPY 2 1\n",
     "ERROR (IMAGEREFCOPY): Could not create add new image to frame"},
    // The rotating insert replaced frame 1 and freed it with its image:
    // nothing is left to compose on.
    {"composition after the image's frame was displaced", "FS: 1\nF: 1 1\nIMAGE img.bai\nF: 2 1\nICIMAGEBOX 0 0 1 1\n",
     nullptr},
};

TEST_F(VFrameSetFile, EveryFailingLineEndsTheLoadWithItsMessages) {
  WriteImage("img.bai", 4, 4, 1, 2, 3);
  WriteOutsideImage();
  for (const FailCase& c : kFailures) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadFrames(c.lines), nullptr);
    // The load's closing message is printed for every case, whether or not the line had one of its
    // own.
    EXPECT_TRUE(Printed("ERROR (LoadCreateVFrameSet): Failed"));
    const std::vector<std::string> lines = PrintedLines();
    if (c.message) {
      // The line's own message comes first, then the load's.
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_TRUE(Printed(c.message));
      EXPECT_EQ(lines.back(), "ERROR (LoadCreateVFrameSet): Failed");
    } else {
      // Just the closing message: these lines fail without saying why.
      EXPECT_EQ(lines.size(), 1u);
    }
  }
}

TEST_F(VFrameSetFile, ImagesOnlyComeFromTheLoadersDirectory) {
  WriteOutsideImage();
  // An absolute path to the same valid picture. It must be refused like the relative paths that
  // climb out of the directory.
  const std::string absolute = std::filesystem::current_path().string() + "/outside.bai";
  EXPECT_EQ(LoadFrames("FS: 1\nF: 1 1\nIMAGE " + absolute + "\n"), nullptr);
  EXPECT_TRUE(Printed("ERROR (LoadCreateVFrameSet): Failed"));
  // The same picture inside the directory, in a subdirectory, loads.
  MakeDir("DATA1/art");
  std::filesystem::copy_file("outside.bai", "DATA1/art/inside.bai");
  ASSERT_NE(LoadFrames("FS: 1\nF: 1 1\nIMAGE art\\inside.bai\n"), nullptr);
  // The width of 2 is that of the picture WriteOutsideImage saved, so the copy in the subdirectory
  // was really read. A backslash works as the separator.
  EXPECT_EQ(GetVFrameImage(Frame(frames, 1), 1)->width, 2);
}

// A file that does not open is told apart from one with a bad line: both give null, but here not
// even the closing error is printed.
TEST_F(VFrameSetFile, AFileThatCannotBeOpenedGivesNullSilently) {
  EXPECT_EQ(LoadCreateVFrameSet("DATA1", "missing.dat", nullptr), nullptr);
  EXPECT_EQ(LoadCreateVFrameSet("DATA1", "../VFSET.dat", nullptr), nullptr);
  EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(VFrameSetFile, CompositionDrawsIntoTheLatestImageAcrossFrames) {
  WriteImage("img.bai", 4, 4, 1, 2, 3);
  WriteImage("red.bai", 2, 2, 200, 0, 0);
  // Order matters, as each line draws with the colour set last. The box is black, the starting
  // colour. The line and the replacement use 10 20 30, so the pixels still at 1 2 3 change while
  // the black one stays. The red 2 x 2 picture then goes to (2, 2). IMAGEREFCOPY copies this
  // result into frame 2, and the blue fill lands there.
  CVPIList* set = LoadFrames(
      "FS: 3\n"
      "F: 1 1\nIMAGE img.bai\n"
      "F: 2 2\n"
      // Frame 2 has no image yet: these draw into frame 1's.
      "ICIMAGEBOX 0 0 0 0\n"
      "ICCOLOR 10 20 30\n"
      "ICIMAGELINE 1 0 3 0\n"
      "ICREPIMAGECOLOR 1 2 3\n"
      "ICCOLOR 0 0 255\n"
      "ICCOPYIMAGE red.bai 2 2 0 0 1 1\n"
      "IMAGEREFCOPY 1 1\n"
      "ICIMAGEVFILL 0 3 0 3\n");
  ASSERT_NE(set, nullptr);
  const CBArray* first = GetVFrameImage(Frame(set, 1), 1);
  EXPECT_EQ(PixelOf(first, 0, 0), RGB(0, 0, 0));     // the box in the first colour, black
  EXPECT_EQ(PixelOf(first, 2, 0), RGB(10, 20, 30));  // the line
  EXPECT_EQ(PixelOf(first, 1, 1), RGB(10, 20, 30));  // the old colour replaced by the one then set
  EXPECT_EQ(PixelOf(first, 3, 3), RGB(200, 0, 0));   // the copied rectangle
  EXPECT_EQ(PixelOf(first, 0, 3), RGB(10, 20, 30));  // the later fill went into the copy
  // IMAGEREFCOPY made a copy that then became the image drawn on.
  const CVPTList* second = Frame(set, 2);
  // The IC lines take no slot in their frame, so the copied image is the first element of frame 2.
  ASSERT_EQ(second->GetTag(1), kVFImage);
  const auto* copy = static_cast<const CBArray*>(second->Get(1));
  EXPECT_NE(copy, first);
  // The red corner and the replaced colour were drawn before the copy was made, so both images
  // have them. The blue pixel came afterwards and is in the copy alone.
  EXPECT_EQ(PixelOf(copy, 3, 3), RGB(200, 0, 0));
  EXPECT_EQ(PixelOf(copy, 0, 3), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(copy, 0, 2), RGB(10, 20, 30));
}

TEST_F(VFrameSetFile, AContextAppendsToItsFrameAndAnFSLineMakesANewSet) {
  CVPIList* set = LoadFrames("FS: 2\nF: 5 3\nLINE 0 0 1 1\n");
  ASSERT_NE(set, nullptr);
  // Frame returns a const pointer, but the context needs a frame it can append to.
  auto* frame = const_cast<CVPTList*>(Frame(set, 5));
  CVFLoadContext context{set, frame};
  // There is no FS: line, so the same set is returned. BOX goes to slot 2, after the LINE already
  // there, and "F: 6 1" then adds a new frame to that set.
  EXPECT_EQ(LoadFrames("BOX 0 0 2 2\nF: 6 1\nTEST\n", &context), set);
  EXPECT_EQ(frame->GetTag(2), kVFBox);
  ASSERT_NE(Frame(set, 6), nullptr);
  EXPECT_EQ(Frame(set, 6)->GetTag(1), kVFTest);

  // A failure leaves the context's set and frame with the caller.
  EXPECT_EQ(LoadFrames("BOX 0 0 2 2\nLINE 1\n", &context), nullptr);
  // A failure does not undo the lines before it: the BOX read ahead of the bad LINE stays in slot
  // 3.
  EXPECT_EQ(frame->GetTag(3), kVFBox);
  EXPECT_EQ(Frame(set, 5), frame);

  // The new set is returned and the context's set stays as it was.
  CVFLoadContext fresh{set, nullptr};
  CVPIList* made = LoadFrames("FS: 1\nF: 9 0\n", &fresh);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, set);
  EXPECT_NE(made->GetByID(9), nullptr);
  EXPECT_EQ(set->GetByID(9), nullptr);
  // The set made from the FS: line is separate from the context's set, so the test frees it
  // itself.
  FreeVFrameSet(made);
}

TEST_F(VFrameSetFile, FramesBeyondTheCountTakeTheEarliestSlots) {
  // A set of 2 given a third frame does not fail. Frame 3 wraps round to the first slot and
  // displaces frame 1, while frame 2 stays.
  CVPIList* set = LoadFrames("FS: 2\nF: 1 0\nF: 2 0\nF: 3 0\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetByID(1), nullptr);
  EXPECT_NE(set->GetByID(2), nullptr);
  EXPECT_NE(set->GetByID(3), nullptr);
}

}  // namespace
