// The object state display: the creatures on the overhead screen marked in
// a colour by one chosen property (not met, not attacking, wounded,
// disabled, delayed, allied, or every creature).
#pragma once

class CGame;

// select 0: the stored property, 1: asked for, 2: the given filter.
int ShowObjectStateCmd(CGame* game, int select, int filter);
