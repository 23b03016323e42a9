#pragma once
// The panel's link to a chapter: answers the panel's questions from the
// chapter it is made for.
#include <memory>

#include "Interface/GamePanelHost.h"

class CBaseEpisod;

std::unique_ptr<IGamePanelEpisode> MakeGamePanelEpisodeLink(CBaseEpisod* episode);
