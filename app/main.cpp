// On Android SDL's main header makes this the SDL_main its activity calls;
// elsewhere it is the plain main.
#include <SDL_main.h>

#include "app/App.h"

int main(int argc, char* argv[]) { return wh::runApp(argc, argv); }
