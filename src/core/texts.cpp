// The one definition of every user-visible text (see core/text_constant.h).
#define RIDADU_DEFINE_TEXTS
#include "core/texts.h"
#include "core/texts_local.h"
#include "core/texts_routing.h"
#include "core/texts_sharing.h"
#include "core/texts_tools.h"
