// CMapBuffer: a map kept in memory after it was left, with everything the
// game held for it, until it is entered again or its group is left.
#pragma once

#include <cstdint>

class CGMap;
class CMapGameData;
class CQMap;
class CBArray;
class CVPList;
class CVPIList;
class CVPILinkedList;
class CGEncTable;

class CMapBuffer {
 public:
  CMapBuffer() = default;
  // Frees every part still held, each with its own free routine.
  ~CMapBuffer();
  CMapBuffer(const CMapBuffer&) = delete;
  CMapBuffer& operator=(const CMapBuffer&) = delete;

  CGMap* Map = nullptr;
  CMapGameData* GameData = nullptr;
  CQMap* QMap = nullptr;
  CBArray* Overlay = nullptr;
  CVPList* Creatures = nullptr;
  CVPList* Vehicles = nullptr;
  CVPList* Locations = nullptr;
  CVPList* Items = nullptr;
  CGEncTable* EncTable = nullptr;
  CVPIList* TriggerList = nullptr;
  CVPList* ZoneTriggers = nullptr;
  CVPILinkedList* ZMEncInfoList = nullptr;
  uint8_t OnZoomMap = 0;
};
