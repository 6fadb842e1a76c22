#pragma once

// Private to the data store: the rest of the suite goes through the stores.
#ifndef VANTEO_DATASTORE_INTERNAL
#error "this header is private to datastore/; use the stores (datastore/*store.h)"
#endif

#include "datastore/connection.h"
#include "datastore/query.h"

// One program's open database: the connection the stores run their statements
// on. The named statements below are shared by the stores.
class DbSession {
public:
    DbSession();
    DbSession(const DbSession&) = delete;
    DbSession& operator=(const DbSession&) = delete;

    DbConnection adoacccon;

    Query qcx;    // general reads
    Query qup;    // general updates and row walks
    Query qdel;   // deletions
    Query qgd;    // rolling photo lookup
    Query qzj;    // winner insert and progress
    Query qzjmx;  // winners grid
    Query qzf;    // void of a winner
    Query q8;     // renumbering walks
    Query q1;     // playlist load
    Query pzcx;   // roster grids
    Query qyyc;   // music grid
    Query qpd;    // capture insert
    Query qins;   // import insert, appearance update
    Query qwj;    // duplicate checks by path
    Query adoins; // further inserts
    Query qedit;  // one-row updates and walks
    Query qlog;   // the draw log
};
