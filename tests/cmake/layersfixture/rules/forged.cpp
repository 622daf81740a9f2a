// Declares the vendor's calls and store's connection itself, without a header of either.
struct vendor_conn;
vendor_conn* storeConnection();
int vendor_write(vendor_conn*);

int forged() {
    return vendor_write(storeConnection());
}
