/*
 * Gives every caller the same single DataEvents object, built on first use.
 */
#include "core/DataEvents.h"

DataEvents& DataEvents::instance()
{
    static DataEvents events;
    return events;
}
