/*
 * Holds the global page document and view; the view is destroyed first.
 */
#include "app/album.h"

CAlbumView::~CAlbumView() = default;

CAnimDoc animDoc;
CAlbumView animView;
