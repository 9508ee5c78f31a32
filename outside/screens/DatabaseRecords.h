#pragma once
// The database's records as the stand-in screens read them. The records'
// type information stays in the database's library, which this module does
// not link: the sanitiser's check of dynamic types, which needs it, is left
// out of every function that reads a record.

#define READS_DATABASE_RECORDS __attribute__((no_sanitize("vptr")))
