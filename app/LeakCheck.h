// What sanitizer builds need to check the game's leaks and nothing else's.
#pragma once

// Once the window's graphics context exists.
void KeepGraphicsDriverLoaded();
