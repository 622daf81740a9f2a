#pragma once
// store's own: the vendor's connection behind store's, for store and the layers below it.

struct vendor_conn;

vendor_conn* storeConnection();
