/*
 * Builds a Word document as WordprocessingML text held in memory, then writes it out as a zip
 * package. Paragrafo appends each paragraph's XML to corpo_, and uses up a page break that
 * QuebraPagina left pending. DocumentoXml wraps that body in a section giving the page size,
 * orientation and zero margins. Grava opens a zip on ArquivoAtomico's temporary file, writes the
 * three fixed parts and the document part, and hands the outcome to Conclui.
 */
#include "EscritorDocx.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>

#include <minizip/zip.h>

#include "ArquivoAtomico.h"
#include "Cores.h"
#include "Relogio.h"

namespace zorv {

namespace {

// Declares the defaults for .rels and .xml entries and overrides the type of the main document
// part.
const char* const kTiposConteudo =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char* const kRelacoes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// The document part has no relationships of its own, but the part is still written with an empty
// list.
const char* const kRelacoesDocumento =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>";

// There are 1440 twips to the inch and 25.4 mm to the inch, so 210 mm gives 210*1440/25.4 =
// 11905.5, which rounds to 11906.
int Twips(double mm) { return int(std::lround(mm * 1440.0 / 25.4)); }

// Escapes the four markup characters and drops control characters below 32 other than tab. The
// result is used both as element text and inside double-quoted attributes.
QString Xml(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'&') r += QLatin1String("&amp;");
        else if (c == u'<') r += QLatin1String("&lt;");
        else if (c == u'>') r += QLatin1String("&gt;");
        else if (c == u'"') r += QLatin1String("&quot;");
        else if (c.unicode() < 32 && c != u'\t') continue; // not allowed in XML
        else r += c;
    }
    return r;
}

// Writes "<w:b/>" when the flag is on and "<w:b w:val="0"/>" when it is off, so the run states the
// property either way.
QString Liga(const char* marca, bool ligado) {
    return QStringLiteral("<w:") + QLatin1String(marca) + (ligado ? QStringLiteral("/>") : QStringLiteral(" w:val=\"0\"/>"));
}

// Run properties in the schema's order: fonts, bold, italic, strike, colour, size, underline.
QString Propriedades(const FonteSaida& f, quint32 cor) {
    const QString nome = Xml(f.nome);
    const QColor c = ResolveCor(cor);
    QString r = QStringLiteral("<w:rPr><w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(nome);
    // Bold comes from the flag or from a weight above 550. For example, 600 counts as bold and 500
    // does not.
    r += Liga("b", f.negrito || f.peso > 550);
    r += Liga("i", f.italico);
    r += Liga("strike", f.riscado);
    // The colour is six uppercase hex digits, each channel padded to two. For example, red 255,
    // green 128, blue 0 gives "FF8000".
    r += QStringLiteral("<w:color w:val=\"%1\"/>")
             .arg(QStringLiteral("%1%2%3")
                      .arg(c.red(), 2, 16, QLatin1Char('0'))
                      .arg(c.green(), 2, 16, QLatin1Char('0'))
                      .arg(c.blue(), 2, 16, QLatin1Char('0'))
                      .toUpper());
    // w:sz counts half-points, so 10.5 pt becomes 21. The floor of 2 keeps a zero or negative size
    // a valid value.
    r += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(std::max(2L, std::lround(f.tamanho * 2)));
    r += QStringLiteral("<w:u w:val=\"%1\"/>").arg(f.sublinhado ? QStringLiteral("single") : QStringLiteral("none"));
    return r + QStringLiteral("</w:rPr>");
}

// The entries' date and time: the moment of the export, as the program's clock tells it (a zip
// entry holds local time, from 1980 on).
zip_fileinfo InfoDaParte(const QDateTime& quando) {
    zip_fileinfo info{};
    // A zip entry cannot hold a time before 1980, so earlier moments are clamped to its first day.
    const QDateTime momento = std::max(quando, QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
    info.tmz_date.tm_year = uInt(momento.date().year());
    // tm_mon counts from zero, as in struct tm.
    info.tmz_date.tm_mon = uInt(momento.date().month() - 1);
    info.tmz_date.tm_mday = uInt(momento.date().day());
    info.tmz_date.tm_hour = uInt(momento.time().hour());
    info.tmz_date.tm_min = uInt(momento.time().minute());
    info.tmz_date.tm_sec = uInt(momento.time().second());
    return info;
}

// The entry is closed even when the write failed. The result is true only when open, write and
// close all returned ZIP_OK.
bool GravaParte(zipFile zip, const zip_fileinfo& info, const char* nome, const QByteArray& dados) {
    if (zipOpenNewFileInZip(zip, nome, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) !=
        ZIP_OK)
        return false;
    const bool ok = zipWriteInFileInZip(zip, dados.constData(), unsigned(dados.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

} // namespace

EscritorDocx::EscritorDocx(double larguraMm, double alturaMm, int orientacao)
    : largura_(larguraMm), altura_(alturaMm), orientacao_(orientacao) {}

void EscritorDocx::Paragrafo(const std::vector<Parte>& partes, const FonteSaida& fontePadrao) {
    QString p = QStringLiteral("<w:p><w:pPr>");
    if (!partes.empty()) {
        p += QStringLiteral("<w:tabs>");
        for (const Parte& parte : partes)
            p += QStringLiteral("<w:tab w:val=\"left\" w:pos=\"%1\"/>").arg(Twips(parte.tabulacaoMm));
        p += QStringLiteral("</w:tabs>");
    }
    p += Propriedades(fontePadrao, 0) + QStringLiteral("</w:pPr>");
    // The break run comes before the paragraph's text and clears the flag, so only the next
    // paragraph starts a page.
    if (quebraPendente_) {
        p += QStringLiteral("<w:r><w:br w:type=\"page\"/></w:r>");
        quebraPendente_ = false;
    }
    for (const Parte& parte : partes)
        p += QStringLiteral("<w:r>") + Propriedades(parte.fonte, parte.cor) +
             QStringLiteral("<w:tab/><w:t xml:space=\"preserve\">") + Xml(parte.texto) + QStringLiteral("</w:t></w:r>");
    corpo_ += p + QStringLiteral("</w:p>");
    ++paragrafos_;
}

QString EscritorDocx::DocumentoXml() const {
    // Only 2 means landscape and any other value is portrait. Width and height are written as
    // given, not swapped.
    const bool deitado = orientacao_ == 2;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                          "<w:body>") +
           corpo_ +
           QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\" w:orient=\"%3\"/>"
                          "<w:pgMar w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\" w:header=\"0\" "
                          "w:footer=\"0\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>")
               .arg(Twips(largura_))
               .arg(Twips(altura_))
               .arg(deitado ? QStringLiteral("landscape") : QStringLiteral("portrait"));
}

bool EscritorDocx::Grava(const QString& caminho, QString& erro) const {
    // The zip writer writes the archive beside the name, under the new file's own name; the
    // archive takes the name only once whole.
    ArquivoAtomico arquivo(caminho, ArquivoAtomico::kModoDoUsuario);
    if (!arquivo.Abre()) {
        erro = arquivo.Erro();
        return false;
    }
    bool ok = false;
    // If zipOpen fails, ok stays false.
    if (zipFile zip = zipOpen(QFile::encodeName(arquivo.Temporario()).constData(), APPEND_STATUS_CREATE)) {
        const zip_fileinfo info = InfoDaParte(Agora());
        // The && stops at the first part that fails, leaving later parts unwritten.
        ok = GravaParte(zip, info, "[Content_Types].xml", kTiposConteudo) &&
             GravaParte(zip, info, "_rels/.rels", kRelacoes) &&
             GravaParte(zip, info, "word/_rels/document.xml.rels", kRelacoesDocumento) &&
             GravaParte(zip, info, "word/document.xml", DocumentoXml().toUtf8());
        // zipClose runs even after a failed part, and its result must also be ZIP_OK.
        ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    }
    // Conclui receives whether the package was written whole. Its answer decides the return, and
    // on false its error text is passed back.
    if (arquivo.Conclui(ok)) return true;
    erro = arquivo.Erro();
    return false;
}

} // namespace zorv
