// Operations on a party list: a CVPList of player characters by 1-based
// position, which owns its members. Each takes the list first and treats a
// null list as a party without members.
#pragma once

#include <cstdint>

class CGCreature;
class CPCObject;
class CVPList;

// Deletes every member, then the list.
void FreePartyList(CVPList* list);
// The member's creature name, or null without a creature or definition.
const char* PartyMemberName(const CPCObject* member);
// Mode 1: name, hit and spell points and one line per state; any other
// mode: "%d: %s".
int DisplayPartyList(CVPList* list, uint8_t mode);
// Marks members that died on the map; 1 none living, 2 the living have all
// left the map, 0 a living member is on it.
int CheckPartyDeaths(CVPList* list);
int GetPartyMember(CVPList* list, uint8_t start, CPCObject** member, uint8_t* position, uint8_t* wrapped);
int CheckStackedPM(CVPList* list, uint8_t position);
uint8_t GetPartyPos(CVPList* list, const CPCObject* character);
int CountPartyMembers(CVPList* list, uint8_t mode);
int ReturnPartyToMap(CVPList* list);
int ClearPartyWaiting(CVPList* list);
CPCObject* SelectLeadPC(CVPList* list);
CPCObject* FindPCByID(CVPList* list, uint16_t id);
CPCObject* FindPartyMember(CVPList* list, uint8_t mode, uint16_t value);
CPCObject* GetPartyMemberAt(CVPList* list, uint8_t position);
int SetPartyWaiting(CVPList* list, CPCObject* except, uint8_t mode);
int ClosePartyGap(CVPList* list, uint8_t slot);
int GetCheckPMNW(CVPList* list, uint8_t start, uint8_t backwards, CPCObject** member, uint8_t* position);

// One key: the arrows give 0-3, the space bar 4 (1); any other key 0.
int PromptDirCode(uint8_t* direction);
void ClearConditions(CGCreature* creature);
