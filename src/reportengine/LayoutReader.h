#pragma once

#include "ReportLayout.h"

#include <QString>

#include <optional>

struct LayoutRead {
    std::optional<ReportLayout> layout;
    QString error; // names the file and the line
};

// Reads a layout file (format described in layouts/README.md).
class LayoutReader
{
public:
    static LayoutRead readFile(const QString& path);
    static LayoutRead readText(const QString& text, const QString& path);
};
