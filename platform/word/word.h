#pragma once
// Word's object model over our own document model. Objects are cheap handles; a handle to a
// closed document or a deleted field reports failure instead of crashing. One header per family.
#include "platform/word/application.h"
#include "platform/word/bookmarks.h"
#include "platform/word/document.h"
#include "platform/word/fields.h"
#include "platform/word/find.h"
#include "platform/word/format.h"
#include "platform/word/hyperlinks.h"
#include "platform/word/pagesetup.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "platform/word/shapes.h"
#include "platform/word/tables.h"
#include "platform/word/wdtypes.h"
#include "platform/word/window.h"
