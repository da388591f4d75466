/*
 * Turns an errno value into a Japanese sentence naming the path, with fixed wording for the listed
 * errors and the system's own text for whatever falls through the switch.
 */
#include "system_error.h"

#include <cerrno>
#include <cstring>

namespace syserror {

QString describe(int errorNumber, const QString& path)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("%1 にアクセスする権限がありません。").arg(path);
    case EROFS:
        return QStringLiteral("%1 は読み取り専用のファイルシステムにあるため、書き込めません。").arg(path);
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません。（%1）").arg(path);
    case EDQUOT:
        return QStringLiteral("ディスクの使用量が割り当ての上限に達しました。（%1）").arg(path);
    case ENOENT:
        return QStringLiteral("%1 が見つかりません。").arg(path);
    case EISDIR:
        return QStringLiteral("%1 はフォルダです。").arg(path);
    case EFBIG:
        return QStringLiteral("%1 はファイルの大きさの上限を超えます。").arg(path);
    case EIO:
        return QStringLiteral("%1 の読み書き中に入出力エラーが起きました。").arg(path);
    case ENOTDIR:
        return QStringLiteral("%1 の途中にフォルダでないものがあります。").arg(path);
    case ENAMETOOLONG:
        return QStringLiteral("%1 は名前が長すぎます。").arg(path);
    default:
        break;
    }
    // The two-argument arg() fills both places in one pass, so a path that itself contains "%2"
    // stays as it is.
    return QStringLiteral("%1 を処理できませんでした。（%2）").arg(path, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

QString describeLast(const QString& path)
{
    // errno is read into the argument before describe() starts, so nothing done there changes it.
    return describe(errno, path);
}

}  // namespace syserror
