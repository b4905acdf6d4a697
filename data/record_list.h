// Free and delete-by-ID over CVPLists of records of one kind (the lists never
// own their items, so each kind's free routine is built from these).
#pragma once

#include <cstdint>

#include "framework/lists/vp_list.h"

// Deletes every record at positions 1..size, then the list. Null does nothing.
template <typename Record>
void FreeRecordList(CVPList* list) {
  if (!list) return;
  void** items = list->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    delete static_cast<Record*>(items[i]);
    items[i] = nullptr;
  }
  delete list;
}

// Empties position id and deletes its record: 1; 0 when it holds none.
template <typename Record>
int DeleteRecordByID(CVPList* list, uint16_t id) {
  if (!list) return 0;
  Record* record = static_cast<Record*>(list->Get(id));
  if (!record) return 0;
  list->Set(id, nullptr);
  delete record;
  return 1;
}

// The record at position id, or null (without the list's error line) when
// the list is missing or the position lies outside it: IDs read from data
// may name anything.
template <typename Record>
Record* RecordAt(const CVPList* list, int32_t id) {
  if (!list || id < 1 || id > list->GetSize()) return nullptr;
  return static_cast<Record*>(list->GetList()[id - 1]);
}
