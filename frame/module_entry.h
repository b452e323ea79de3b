// The module's one export: builds the renderer object for the host's parent renderer data.
#pragma once
#include <zorvav/zorvav.h>

extern "C" __attribute__((visibility("default"))) ZT_Renderer_Data* ZD_Renderer(ZT_Renderer_Data* const* parent);
