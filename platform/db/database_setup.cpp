/*
 * Holds one process-wide setup behind a mutex; setDatabaseSetup replaces it, and databaseSetup
 * returns a reference to that shared object.
 */
#include "database_setup.h"

#include <mutex>

namespace vdb {

namespace {

std::mutex& setupMutex()
{
    static std::mutex m;
    return m;
}

DatabaseSetup& current()
{
    static DatabaseSetup s;
    return s;
}

}  // namespace

void setDatabaseSetup(DatabaseSetup setup)
{
    std::lock_guard<std::mutex> lock(setupMutex());
    current() = std::move(setup);
}

const DatabaseSetup& databaseSetup()
{
    std::lock_guard<std::mutex> lock(setupMutex());
    return current();
}

}  // namespace vdb
