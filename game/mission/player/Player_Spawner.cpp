#include "game/mission/player/Player_Spawner.h"

// Player_Spawner carries data only; its fields are read by the scene data's tools.
