#pragma once

// Another of store's own headers, in a subfolder of it.
int storeQuery();
