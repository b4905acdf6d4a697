// Vector frames: freeing, copying and editing frames and their element records.
#include "display/v_frame.h"

#include <cstring>
#include <new>

#include "framework/lists/b_array.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/text/messages.h"

namespace {

// The marker's address is that of this byte: never null, never a record.
char gMarkerByte;

// Fits only records that own no memory: the copy constructor duplicates the fields, so an owned
// pointer would end up in two records and be freed twice. Pixel lists and images therefore have
// their own routines below.
template <typename T>
void* CopyRecord(const void* record) {
  return new (std::nothrow) T(*static_cast<const T*>(record));
}

// The count is of values, not points: 3 points give a count of 6 and a 12-byte block. An empty
// list copies to one with null values, while a positive count with null values is refused.
void* CopyPixels(const CVFPixelList* source) {
  auto* copy = new (std::nothrow) CVFPixelList;
  if (!copy) return nullptr;
  if (source->count > 0) {
    if (!source->values) {
      delete copy;
      return nullptr;
    }
    copy->values = new (std::nothrow) int16_t[static_cast<size_t>(source->count)];
    if (!copy->values) {
      delete copy;
      return nullptr;
    }
    memcpy(copy->values, source->values, static_cast<size_t>(source->count) * sizeof(int16_t));
  }
  copy->count = source->count;
  return copy;
}

void* CopyImage(const CBArray* source) {
  auto* copy = new (std::nothrow) CBArray;
  if (!copy) return nullptr;
  // The new image belongs to no frame yet, so a failed copy has to free it here.
  if (!copy->Copy(source)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// A new record equal to the given one; null when it cannot be made.
void* CopyVFElement(uint16_t kind, const void* record) {
  // The marker is shared rather than duplicated. It is not null, so a caller can treat null as
  // failure for every kind.
  if (!VFKindHasRecord(kind)) return VFMarker();
  if (!record) return nullptr;
  switch (kind) {
    case kVFLine:
    case kVFVFill:
    case kVFHFill:
    case kVFBox: return CopyRecord<CVFCoords>(record);
    case kVFImage: return CopyImage(static_cast<const CBArray*>(record));
    case kVFImageRef:
    case kVFOffset: return CopyRecord<CWordPair>(record);
    case kVFHFillFVL: return CopyRecord<CVFFillSpec>(record);
    case kVFFrame: return CopyRecord<uint16_t>(record);
    case kVFColor: return CopyRecord<CColorRGB>(record);
    case kVFRev:
    case kVFType: return CopyRecord<uint8_t>(record);
    case kVFScale:
    case kVFRA:
    case kVFRA2:
    case kVFCScale: return CopyRecord<CVFScalePair>(record);
    case kVFPixels: return CopyPixels(static_cast<const CVFPixelList*>(record));
    case kVFCLine: return CopyRecord<CVFCLineSpec>(record);
    case kVFPPatBox: return CopyRecord<CVFPatBoxSpec>(record);
    // A kind outside the enum, such as 25, gives null, which makes the copy of its whole frame
    // fail.
    default: return nullptr;
  }
}

}  // namespace

void* VFMarker() { return &gMarkerByte; }

// Tells the marker kinds from the others but does not validate: 0 and numbers above the last kind
// also give true.
bool VFKindHasRecord(uint16_t kind) {
  return !(kind == kVFCEnd || kind == kVFCElse || kind == kVFDbgOn || kind == kVFDbg || kind == kVFTest);
}

void DeleteVFElement(uint16_t kind, void* record) {
  if (!record || record == VFMarker()) return;
  // The cast must name the type the record was made with, since deleting through a void pointer
  // would run no destructor and miss the pools. A new kind needs matching cases here and in
  // CopyVFElement.
  switch (kind) {
    case kVFLine:
    case kVFVFill:
    case kVFHFill:
    case kVFBox: delete static_cast<CVFCoords*>(record); break;
    case kVFImage: delete static_cast<CBArray*>(record); break;
    case kVFImageRef:
    case kVFOffset: delete static_cast<CWordPair*>(record); break;
    case kVFHFillFVL: delete static_cast<CVFFillSpec*>(record); break;
    case kVFFrame: delete static_cast<uint16_t*>(record); break;
    case kVFColor: delete static_cast<CColorRGB*>(record); break;
    case kVFRev:
    case kVFType: delete static_cast<uint8_t*>(record); break;
    case kVFScale:
    case kVFRA:
    case kVFRA2:
    case kVFCScale: delete static_cast<CVFScalePair*>(record); break;
    case kVFPixels: delete static_cast<CVFPixelList*>(record); break;
    case kVFCLine: delete static_cast<CVFCLineSpec*>(record); break;
    case kVFPPatBox: delete static_cast<CVFPatBoxSpec*>(record); break;
    default: break;
  }
}

void FreeVFrame(CVPTList* frame) {
  if (!frame) return;
  // Frame slots count from 1, whereas the slots of a set count from 0.
  for (int32_t pos = 1; pos <= frame->GetSize(); ++pos) DeleteVFElement(frame->GetTag(pos), frame->Get(pos));
  delete frame;
}

void FreeVFrameSet(CVPIList* set) {
  if (!set) return;
  // An empty slot yields null, which FreeVFrame ignores.
  for (int32_t pos = 0; pos < set->GetSize(); ++pos) FreeVFrame(static_cast<CVPTList*>(set->Get(pos)));
  delete set;
}

int RemoveVFrame(CVPIList* set, uint16_t frameID) {
  if (!set || frameID == 0) return 0;
  int32_t pos = 0;
  if (!set->GetPosByID(frameID, &pos)) return 0;
  auto* frame = static_cast<CVPTList*>(set->Get(pos));
  if (!frame) return 0;
  // The slot is emptied before the frame is freed, so the set never holds a pointer to freed
  // memory.
  set->Remove(pos);
  FreeVFrame(frame);
  return 1;
}

int InitByCopyVFrame(const CVPTList* source, CVPTList* destination) {
  if (!source || !destination) return 0;
  if (destination->GetSize() != 0) {
    PrintMessage("ERROR (InitByCopyVFrame): Frame already initialized");
    return 0;
  }
  // An empty source counts as success and leaves the destination without slots.
  if (source->GetSize() == 0) return 1;
  if (!destination->Init(source->GetSize())) {
    PrintMessage("ERROR (InitByCopyVFrame): Base initialize for frame failed");
    return 0;
  }
  for (int32_t pos = 1; pos <= source->GetSize(); ++pos) {
    const uint16_t kind = source->GetTag(pos);
    // Empty slots are skipped, so later elements move up: source tags 9, 0, 1 become 9, 1 with the
    // last slot free.
    if (kind == 0) continue;
    void* copy = CopyVFElement(kind, source->Get(pos));
    if (!copy || !destination->Add(nullptr, copy, kind)) {
      // The frame has not taken this record, so freeing the frame later would not reach it. A null
      // copy is ignored.
      DeleteVFElement(kind, copy);
      PrintMessage("ERROR (InitByCopyVFrame): Copy failed for entity %d", pos);
      return 0;
    }
  }
  return 1;
}

// Edits the records in place and needs all three channels to match. Colours changed before a
// missing record is met stay changed.
int ReplaceVFColor(CVPTList* frame, const CColorRGB* oldColor, const CColorRGB* newColor) {
  if (!frame || !oldColor || !newColor) {
    PrintMessage("ERROR (ReplaceVFColor): Missing param(s)");
    return 0;
  }
  for (int32_t pos = 1; pos <= frame->GetSize(); ++pos) {
    if (frame->GetTag(pos) != kVFColor) continue;
    auto* colour = static_cast<CColorRGB*>(frame->Get(pos));
    if (!colour) {
      PrintMessage("ERROR (ReplaceVFColor): Missing frame %d", pos);
      return 0;
    }
    if (colour->red == oldColor->red && colour->green == oldColor->green && colour->blue == oldColor->blue)
      *colour = *newColor;
  }
  return 1;
}

CBArray* GetVFrameImage(const CVPTList* frame, int n) {
  if (!frame) {
    PrintMessage("ERROR (GetVFrameImage): Missing param");
    return nullptr;
  }
  if (n < 1) n = 1;
  int seen = 0;
  for (int32_t pos = 1; pos <= frame->GetSize(); ++pos) {
    if (frame->GetTag(pos) != kVFImage) continue;
    // Only IMAGE elements are counted: with tags IMAGE, LINE, IMAGE, an n of 2 returns the record
    // in slot 3. The frame keeps ownership of the image.
    if (++seen == n) return static_cast<CBArray*>(frame->Get(pos));
  }
  return nullptr;
}
