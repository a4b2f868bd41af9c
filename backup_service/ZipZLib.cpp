/*
 * Writes a list of files into a new zip archive through minizip and can read the archive back to
 * check it. The file list is one string of items separated by the characters 1 and 0; ZipAddFile
 * builds it, and Zip and Confere walk it with ProximoItem. Each entry is opened raw and filled by
 * DeflateParalelo, which supplies the compressed data, the CRC-32 and the size used to close the
 * entry. The atomic result code is the state every step checks: the first non-zero code stops
 * further files, and later failures do not overwrite it.
 */
#include "ZipZLib.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "DeflateParalelo.h"
#include "Numeros.h"
#include "Win1252.h"

namespace zorv {

namespace {

// Separates a path from its name in the archive; kFim ends each item.
const QChar kNome(1);
const QChar kFim(0);

// The text before the first separator; the list keeps what follows it (or becomes empty).
QString ProximoItem(QString& lista, QChar separador) {
    const qsizetype i = lista.indexOf(separador);
    // With no separator left, the rest is the last item. Example with separator 0: "a\1b\0c"
    // returns "a\1b" and leaves "c"; the next call returns "c" and empties the list.
    if (i < 0) return std::exchange(lista, QString());
    QString item = lista.left(i);
    lista.remove(0, i + 1);
    return item;
}

// An entry past this size may outgrow the 32-bit fields once deflated, so it gets zip64
// records; smaller entries keep the plain layout every reader knows.
constexpr qint64 kLimiteZip64 = qint64(1) << 31;

// The entry's date is the file's modification time in local time, as zip readers show it; the
// DOS fields cannot hold a year before 1980.
zip_fileinfo InfoEntrada(const QString& caminho) {
    zip_fileinfo info{};
    const QDateTime quando = QFileInfo(caminho).lastModified();
    // Unreadable times and years before 1980 fall back to 1 January 1980. tm_mon and the time
    // fields stay 0 from the zero initialization.
    if (!quando.isValid() || quando.date().year() < 1980) {
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_year = 1980;
        return info;
    }
    const QDate d = quando.date();
    const QTime h = quando.time();
    info.tmz_date.tm_sec = uInt(h.second());
    info.tmz_date.tm_min = uInt(h.minute());
    info.tmz_date.tm_hour = uInt(h.hour());
    info.tmz_date.tm_mday = uInt(d.day());
    // As in struct tm, months run from 0; tm_year gets the full year.
    info.tmz_date.tm_mon = uInt(d.month() - 1);
    info.tmz_date.tm_year = uInt(d.year());
    return info;
}

} // namespace

bool ZipZLib::Confere() const {
    unzFile zip = unzOpen64(QFile::encodeName(arquivoZip_).constData());
    if (!zip) return false;
    QString lista = lista_;
    // The archive must have at least one entry; its entries are then matched one to one with the
    // list, in order.
    bool inteiro = unzGoToFirstFile(zip) == UNZ_OK;
    while (inteiro && !lista.isEmpty()) {
        QString item = ProximoItem(lista, kFim);
        const QString caminho = ProximoItem(item, kNome);
        // Zip stores nothing for an item with an empty path, so there is no entry to match here.
        if (caminho.isEmpty()) continue;
        unz_file_info64 info{};
        char nome[1024];
        // The stored name must equal the Windows-1252 bytes of the archive name, or of the path
        // when no name was given. The stored uncompressed size must equal the file's current size.
        inteiro = unzGetCurrentFileInfo64(zip, &info, nome, sizeof nome, nullptr, 0, nullptr, 0) == UNZ_OK &&
                  QByteArray(nome) == ParaWin1252(item.isEmpty() ? caminho : item) &&
                  qint64(info.uncompressed_size) == QFileInfo(caminho).size();
        const int proximo = unzGoToNextFile(zip);
        // After the last listed item the archive must end, and before it another entry must
        // follow, so both extra and missing entries fail.
        inteiro = inteiro && (lista.isEmpty() ? proximo == UNZ_END_OF_LIST_OF_FILE : proximo == UNZ_OK);
    }
    // The archive is closed whether or not it matched.
    return unzClose(zip) == UNZ_OK && inteiro;
}

QString ZipZLib::TextoResultado(int codigo) {
    switch (codigo) {
    case SemErros:
        return QStringLiteral("No errors...");
    case Cancelado:
        return QStringLiteral("Action canceled by user!");
    case SemNomeZip:
        return QStringLiteral("No zip file name informed!");
    case SemArquivos:
        return QStringLiteral("No files to zip!");
    case ErroCriacao:
        return QStringLiteral("Error in zip file creation!");
    case ArquivoNaoEncontrado:
        return QStringLiteral("File not found!");
    case ErroLeitura:
        return QStringLiteral("Error reading file!");
    case ErroEscrita:
        return QStringLiteral("Error writing in new zip file!");
    case ErroAdicao:
        return QStringLiteral("Error adding new file in zip!");
    }
    // Any code outside the enum gives an empty text.
    return QString();
}

void ZipZLib::ZipLevelCompression(int NewLevelCompression) {
    const int n = NewLevelCompression;
    // Example: 5 becomes -1, zlib's default level.
    nivel_ = (n == 0 || n == 1 || n == 9 || n == -1) ? n : -1;
}

void ZipZLib::ZipAddFile(const QString& FilePath, const QString& NewFileName) {
    lista_ += FilePath;
    if (!NewFileName.isEmpty()) lista_ += kNome + NewFileName;
    lista_ += kFim;
    const QFileInfo info(FilePath);
    // Only a regular file present now adds to the total used for overall progress. A missing one
    // adds nothing, and Zip later reports it as ArquivoNaoEncontrado.
    if (info.isFile()) totalBytes_ += double(info.size());
}

void ZipZLib::ZipClearFiles() {
    lista_.clear();
    totalBytes_ = 0;
}

void ZipZLib::Zip() {
    // Works on a copy, so lista_ stays whole for Confere.
    QString lista = lista_;
    if (arquivoZip_.isEmpty()) {
        resultado_ = SemNomeZip;
        return;
    }
    if (lista.isEmpty()) {
        resultado_ = SemArquivos;
        return;
    }
    // APPEND_STATUS_CREATE makes a new archive under the name.
    zipFile zip = zipOpen64(QFile::encodeName(arquivoZip_).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        resultado_ = ErroCriacao;
        return;
    }
    // Any non-zero result, a cancel included, stops before the next file. The result is never
    // reset, so once one run has failed, a later Zip on this object stores no file.
    while (!lista.isEmpty() && resultado_ == SemErros) {
        QString item = ProximoItem(lista, kFim);
        QString caminho = ProximoItem(item, kNome);
        if (caminho.isEmpty()) continue;
        if (!QFileInfo(caminho).isFile())
            resultado_ = ArquivoNaoEncontrado;
        else
            AdicionaArquivoZip(zip, caminho, item);
    }
    // The central directory is written here: an archive whose close failed is not whole.
    if (zipClose(zip, nullptr) != ZIP_OK && resultado_ == SemErros) resultado_ = ErroEscrita;
}

void ZipZLib::AdicionaArquivoZip(void* zipVoid, const QString& caminho, const QString& nomeNoZip) {
    zipFile zip = zipVoid;
    const QString nome = nomeNoZip.isEmpty() ? caminho : nomeNoZip;
    QFile arquivo(caminho);
    const bool aberto = arquivo.open(QIODevice::ReadOnly);
    // A file that cannot be opened still gets an entry, of size 0, and the result ErroLeitura.
    const qint64 tamanho = aberto ? arquivo.size() : 0;

    // The entry is opened raw: the deflate stream and its CRC-32 are made here, on several cores.
    zip_fileinfo info = InfoEntrada(caminho);
    // raw=1 with window bits -MAX_WBITS means minizip stores the bytes handed to it as they are.
    // The zip64 flag is set from 2^31 bytes upward.
    if (zipOpenNewFileInZip3_64(zip, ParaWin1252(nome).constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, nivel_, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                0, tamanho >= kLimiteZip64 ? 1 : 0) != ZIP_OK) {
        resultado_ = ErroAdicao;
        return;
    }
    // Each compressed piece goes straight into the open entry; a false return marks the write as
    // failed.
    DeflateParalelo deflate(nivel_, [zip](const QByteArray& pedaco) {
        return zipWriteInFileInZip(zip, pedaco.constData(), unsigned(pedaco.size())) == ZIP_OK;
    });
    bool escrita = true;
    if (!aberto) {
        resultado_ = ErroLeitura;
    } else {
        QByteArray bloco(kBloco, Qt::Uninitialized);
        const qint64 n = tamanho / kBloco;
        const qint64 r = tamanho % kBloco;
        double doArquivo = 0;
        // The file is read as n full blocks and one last block holding the remainder. Example:
        // 40000 bytes give n=2 and r=7232, so the reads are 16384, 16384 and 7232. At an exact
        // multiple of the block size, or at size 0, the last read asks for 0 bytes and passes.
        for (qint64 i = 1; i <= n + 1; ++i) {
            const qint64 passo = i <= n ? kBloco : r;
            // A file that shrank or failed under us must not pass as whole.
            if (arquivo.read(bloco.data(), passo) != passo) {
                if (resultado_ == SemErros) resultado_ = ErroLeitura;
                break;
            }
            bytesEscritos_ += double(passo);
            doArquivo += double(passo);
            escrita = deflate.Acrescenta(bloco.constData(), passo);
            if (progresso_) {
                std::optional<double> geral;
                std::optional<QString> proprio;
                // The overall share counts every block this object has written, across all files,
                // against the total built by ZipAddFile.
                if (totalBytes_ != 0) geral = bytesEscritos_ * 100 / totalBytes_;
                if (tamanho != 0) proprio = caminho + kFim + CStr(doArquivo * 100 / double(tamanho));
                progresso_(geral, proprio);
            }
            // A cancel from the callback or another thread is seen here, after the block has
            // already been handed to deflate.
            if (!escrita || resultado_ != SemErros) break;
        }
        arquivo.close();
    }
    // A cancelled or failed entry still ends as a whole stream of what was read.
    escrita = escrita && deflate.Termina();
    // The first error wins: a write failure is recorded only if nothing failed before.
    if (!escrita && resultado_ == SemErros) resultado_ = ErroEscrita;
    // The entry is closed in every case, with the size and CRC-32 that DeflateParalelo kept.
    if (zipCloseFileInZipRaw64(zip, ZPOS64_T(deflate.Tamanho()), deflate.Crc()) != ZIP_OK &&
        resultado_ == SemErros)
        resultado_ = ErroEscrita;
}

} // namespace zorv
