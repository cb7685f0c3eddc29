// A web address as the launcher's lines show it: without the user name and
// password an address may carry ("http://user:password@host/..."), which
// no trace, error log or check log ever holds.
#ifndef BASE_LOGADDRESS_H
#define BASE_LOGADDRESS_H

#include <stddef.h>

// url without the "user:password@" in its authority (the text between
// "scheme://" and the first "/", "?" or "#"; everything up to its last "@")
// into out (cap bytes, cut to fit). A text without "://" is taken as
// beginning with its authority. A null url gives an empty out.
void addressForLog(const char* url, char* out, size_t cap);

#endif
