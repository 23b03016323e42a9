// Compiled with the game's include folders (see "Layer seams" in
// CMakeLists.txt): the game reaches its own headers, the engine's public
// headers and Platform, and nothing of the engine's inside or its back end.
#if !__has_include("Globals.h")
#error "the probe does not see Globals.h: its include folders are not the layer's"
#endif
#if !__has_include("Logic/EpisodeServices.h")
#error "the probe does not see Logic/EpisodeServices.h: its include folders are not the layer's"
#endif
#if !__has_include("qvxcore/Log.h")
#error "the probe does not see qvxcore/Log.h: its include folders are not the layer's"
#endif
#if !__has_include("qvxgame/GameCore.h")
#error "the probe does not see qvxgame/GameCore.h: its include folders are not the layer's"
#endif
#if !__has_include("Platform/Text.h")
#error "the probe does not see Platform/Text.h: its include folders are not the layer's"
#endif

#if __has_include("Backend/Backend.h")
#error "the game must not see the back end"
#endif
#if __has_include("Engine/Backend/Backend.h")
#error "the game must not see the back end"
#endif
#if __has_include("Sdl/SdlBackend.h")
#error "the game must not see the back end"
#endif
#if __has_include("Null/NullBackend.h")
#error "the game must not see the back end"
#endif
#if __has_include("qvxgame/GUIShared.h")
#error "the game must not see the engine's private headers"
#endif
#if __has_include("qvxcore/GlyphFace.h")
#error "the game must not see the engine's private headers"
#endif
#if __has_include("Engine/Include/qvxcore/Log.h")
#error "the repository root must not be an include folder"
#endif
#if __has_include("Include/Globals.h")
#error "the repository root must not be an include folder"
#endif
#if __has_include("Tools/TheoraWriter/Include/qvxvideo/TheoraWriter.h")
#error "the repository root must not be an include folder"
#endif
