// CFixedArray and the free-all routines of lists that hold them.
#include "framework/lists/fixed_array.h"

#include <cstdint>
#include <cstdlib>

#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"

CFixedArray::~CFixedArray() { std::free(data); }

void* CFixedArray::Init(uint32_t newCount, size_t elementSize) {
  std::free(data);
  data = nullptr;
  count = 0;
  if (elementSize != 0 && newCount > SIZE_MAX / elementSize) return nullptr;
  // One byte at least, so that an empty block is still a block and null
  // always means failure.
  data = (newCount == 0 || elementSize == 0) ? std::calloc(1, 1) : std::calloc(newCount, elementSize);
  if (data) count = newCount;
  return data;
}

void FreeArrayVPList(CVPList* list) {
  if (!list) return;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) delete static_cast<CFixedArray*>(list->GetList()[pos - 1]);
  delete list;
}

void FreeArrayVPIList(CVPIList* list) {
  if (!list) return;
  for (int32_t pos = 0; pos < list->GetSize(); ++pos) delete static_cast<CFixedArray*>(list->Get(pos));
  delete list;
}
