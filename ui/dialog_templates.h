#pragma once
// The dialogs' templates as the content set would give them, for a client
// without interface bundles: "Prefab/UI/MessageBox" and
// "Prefab/UI/MessageBox2" (a title label in the row "TitleRow", the label
// "Content", the buttons "Ok" and "Cancel" with their captions),
// "Prefab/UI/PanelWait" (the content with a ring of eight dots, the first
// one playing), "Prefab/UI/OneTipsBox" and "Prefab/UI/OneTipsTop" (a label,
// the box's two backgrounds, the top tip's clip "OneTipsTop" of 2 s) and
// "Prefab/UI/PanelVQLoading" (the background and the bar).

#include "engine/templates.h"

namespace zoka::ui {

void addDialogTemplates(engine::Templates& templates);

}  // namespace zoka::ui
