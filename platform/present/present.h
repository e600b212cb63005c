#pragma once
// The presentation stand-in: PowerPoint's object model over our own presentation model.
#include "platform/present/application.h"
#include "platform/present/presentation.h"
#include "platform/present/shapes.h"
#include "platform/present/text.h"
#include "platform/present/window.h"
