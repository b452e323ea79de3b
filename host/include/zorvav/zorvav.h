// The stand-in host graphics library: everything a renderer module uses.
#pragma once
#include <zorvav/types.h>
#include <zorvav/object.h>
#include <zorvav/image.h>
#include <zorvav/options.h>
#include <zorvav/contour.h>
#include <zorvav/material.h>
#include <zorvav/polygon.h>
#include <zorvav/rendition.h>
#include <zorvav/renderer_data.h>
#include <zorvav/standard.h>
