// Compiled with Platform's include folders (see "Layer seams" in
// CMakeLists.txt): Platform is the bottom layer and sees only itself.
#if !__has_include("Platform/Text.h")
#error "the probe does not see Platform/Text.h: its include folders are not the layer's"
#endif

#if __has_include("qvxcore/Log.h")
#error "Platform must not see the engine"
#endif
#if __has_include("Backend/Backend.h")
#error "Platform must not see the back end"
#endif
#if __has_include("Engine/Backend/Backend.h")
#error "Platform must not see the back end"
#endif
#if __has_include("Globals.h")
#error "Platform must not see the game"
#endif
#if __has_include("Include/Globals.h")
#error "the repository root must not be an include folder"
#endif
