#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

// The UPI payment link a parent's app opens, and the QR code that carries it.
namespace UpiCode
{

// upi://pay?pa=ID&pn=NAME&am=AMOUNT&tn=NOTE: each value percent-encoded, the amount in rupees
// with two decimals. The note is cut to what apps show (50 characters).
QString link(const QString& id, const QString& name, qint64 rupees, const QString& note);

// The dark modules of a QR code (column, row) on a square of `size` modules, without the quiet
// zone around it.
struct Matrix {
    int size = 0;
    QList<QPoint> dark;
};
// The text as a QR code (medium error correction); nothing when it cannot be encoded.
std::optional<Matrix> encode(const QString& text);

// Modules of white kept around a code so a reader finds its edge.
inline constexpr int QuietZone = 4;

} // namespace UpiCode
