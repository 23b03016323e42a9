// Compiled with the engine's own include folders, public and private (see
// "Layer seams" in CMakeLists.txt): the engine reaches its headers, its back
// end and Platform, and never a header of the game.
#if !__has_include("qvxcore/Log.h")
#error "the probe does not see qvxcore/Log.h: its include folders are not the layer's"
#endif
#if !__has_include("qvxgame/GUIShared.h")
#error "the probe does not see qvxgame/GUIShared.h: its include folders are not the layer's"
#endif
#if !__has_include("Backend/Backend.h")
#error "the probe does not see Backend/Backend.h: its include folders are not the layer's"
#endif
#if !__has_include("Platform/Text.h")
#error "the probe does not see Platform/Text.h: its include folders are not the layer's"
#endif

#if __has_include("Globals.h")
#error "the engine must not see the game"
#endif
#if __has_include("Game.h")
#error "the engine must not see the game"
#endif
#if __has_include("Logic/EpisodeServices.h")
#error "the engine must not see the game"
#endif
#if __has_include("Interface/GamePanel.h")
#error "the engine must not see the game"
#endif
#if __has_include("Levels/BaseBack.h")
#error "the engine must not see the game"
#endif
#if __has_include("Include/Globals.h")
#error "the repository root must not be an include folder"
#endif
#if __has_include("Source/Game.cpp")
#error "the repository root must not be an include folder"
#endif
