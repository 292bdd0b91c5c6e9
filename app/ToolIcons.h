// Toolbar button images: each command's few characters drawn in a small square.
#pragma once

#include <QIcon>
#include <QString>

inline constexpr int kToolIconSize = 22;

QIcon MakeToolIcon(const QString& glyph);
