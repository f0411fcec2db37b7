#pragma once

#include <QString>

// A masked box with nothing typed reads as its mask characters only ("__/__/____", "//").
inline bool isBlankMasked(const QString& text)
{
    for (const QChar c : text) {
        if (c != u'_' && c != u'/' && !c.isSpace())
            return false;
    }
    return true;
}
