#pragma once
// A subfolder that is a layer of its own: the vendor's name in a comment, VENDOR_OK, is refused too.
