// SPDX-License-Identifier: GPL-3.0-or-later
// Ids of the layer's own texts, in a range of their own like a system
// library's string resources.
#pragma once

#define IDS_LAYER_OK 61440
#define IDS_LAYER_CANCEL 61441
#define IDS_LAYER_RETRY 61442
#define IDS_LAYER_ERROR 61443
#define IDS_LAYER_PRINT_TITLE 61450
#define IDS_LAYER_PRINT_BUTTON 61451
#define IDS_LAYER_PRINTER_LABEL 61452
#define IDS_LAYER_ORIENTATION_LABEL 61453
#define IDS_LAYER_PORTRAIT 61454
#define IDS_LAYER_LANDSCAPE 61455
#define IDS_LAYER_PORTRAIT_BUTTON 61456
#define IDS_LAYER_LANDSCAPE_BUTTON 61457
#define IDS_LAYER_DEFAULT_PRINTER 61458
