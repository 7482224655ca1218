#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

// The names of an archive's volumes and the record that hands a file on from one volume
// to the next: what the writer makes, the reader looks for, and a backup's clean-up
// recognises as the archive's own.
namespace volumenames
{

// Volume names carry three digits; a thousandth volume would take an earlier one's name.
inline constexpr int kLastVolume = 999;

// Volume `number` of the archive whose first volume is `archive`: the first keeps the name,
// a further one has the extension replaced by the number's last three digits.
QString volumeName(const QString& archive, int number);

// The text of the record at a volume's end that hands on to volume `next`: "NEXT:DISK" and
// the number's three digits, 12 bytes written as any text of the archive.
QByteArray handOn(int next);
// Whether `text`, read where an entry's name goes, is meant as a hand-on record.
bool isHandOn(const QByteArray& text);
// The volume a hand-on record names; 0 when `text` is not one of the record's form.
int handOnVolume(const QByteArray& text);

// The names of one archive's volumes in its own folder, and no others.
class VolumeNameRule
{
public:
    // `first`: the first volume's file name, without its folder.
    explicit VolumeNameRule(const QString& first);
    bool matches(const QString& name) const;

private:
    QString m_first;
    QRegularExpression m_further;
};

} // namespace volumenames
