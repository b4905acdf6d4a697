// LoadCreateVFrameSet: the reader of the vector-frame set file (VFSET.dat) and of element lines appended to a frame.
#pragma once

class CVPIList;
class CVPTList;

// A load that goes on with an existing set and frame: element lines go into
// the frame and "F:" lines add frames to the set. Either may be null.
struct CVFLoadContext {
  CVPIList* set = nullptr;
  CVPTList* frame = nullptr;
  // Only element lines may follow: an "FS:" or "F:" line fails the load.
  bool elementsOnly = false;
};

// Reads "directory\fileName" (the file name must stay inside the directory).
// Returns the current set at the end of the file; null silently when the
// file cannot be opened, and null after "ERROR (LoadCreateVFrameSet): Failed"
// (and the line's own message, where it has one) when a line fails. Sets the
// load made are then freed; the context's set and frame stay with the caller.
// IMAGE and ICCOPYIMAGE name byte image files of the same directory.
CVPIList* LoadCreateVFrameSet(const char* directory, const char* fileName, const CVFLoadContext* context);
