#pragma once
// The panel's link to a chapter: answers the panel's questions from the
// chapter it is made for.
#include <memory>

#include "Interface/GamePanelHost.h"

class CBaseEpisod;
class CGamePanel;
class IEpisodePanel;

std::unique_ptr<IGamePanelEpisode> MakeGamePanelEpisodeLink(CBaseEpisod* episode);

// The chapter's view of the panel (registered as the chapter's panel).
std::unique_ptr<IEpisodePanel> MakeEpisodePanelFor(CGamePanel& panel);
