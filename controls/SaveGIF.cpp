/*
 * Builds a GIF file in memory and writes it in one go. Grava turns the picture into one byte index
 * per pixel. It then writes the header, the 256-colour table, an optional graphic-control
 * extension and the image descriptor into saida_, and feeds LZW codes through PoeCodigo. PoeCodigo
 * packs 9-bit codes into bloco_, and FechaBloco moves each sub-block of up to 255 bytes into
 * saida_. The flag ocupado_ is cleared by a guard on every return; it stops a progress callback
 * that pumps events from starting a second write on the shared buffers.
 */
#include "SaveGIF.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>
#include <cstring>
#include <vector>

#include "ArquivoAtomico.h"

namespace zorv {

namespace {

// Codes 256 and 257 follow the 8-bit pixel alphabet, as GIF's LZW sets for a minimum code size of
// 8, so new strings are numbered from 258.
constexpr int CodigoLimpa = 256;
constexpr int CodigoFim = 257;
constexpr int PrimeiroCodigo = 258;
// Fixed 9-bit codes: the table is emptied before the next code would need a tenth bit.
constexpr int MaximoCadeias = 253;

void PoeWord(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

// Buckets a 0–255 component into five levels, split halfway between 0, 64, 128, 192 and 255; e.g.
// 100 is over 96 and not over 160, so it is level 2, shown as 128.
int NivelCubo(int c) {
    if (c <= 32) return 0;
    if (c <= 96) return 1;
    if (c <= 160) return 2;
    if (c <= 223) return 3;
    return 4;
}

} // namespace

// Example: qRgb(255, 100, 0) gives red 4, green 2 and blue 0, so the index is 0 + 10 + 4 = 14.
int SaveGIF::IndiceCubo(QRgb cor) {
    return 25 * NivelCubo(qBlue(cor)) + 5 * NivelCubo(qGreen(cor)) + NivelCubo(qRed(cor));
}

// Only entries 0–124 are cube colours; 125–255 stay black so the table still has the 256 entries
// that the header's size field declares.
std::array<QRgb, 256> SaveGIF::PaletaCubo() {
    static constexpr int niveis[5] = {0, 64, 128, 192, 255};
    std::array<QRgb, 256> paleta{};
    paleta.fill(qRgb(0, 0, 0));
    for (int b = 0; b < 5; ++b)
        for (int g = 0; g < 5; ++g)
            for (int r = 0; r < 5; ++r)
                paleta[25 * b + 5 * g + r] = qRgb(niveis[r], niveis[g], niveis[b]);
    return paleta;
}

void SaveGIF::SetProgress(BarraProgresso vgObProgresso, float vgValorIni, float vgMaximo) {
    barra_ = std::move(vgObProgresso);
    valorIni_ = vgValorIni;
    maximo_ = vgMaximo;
}

// Appends one code 9 bits wide, low bit first. bitsUsados_ counts the bits filled in the last byte
// of bloco_. At 8 a new zero byte is started, and a block already holding 255 bytes is flushed
// first, since a sub-block's length byte cannot exceed 255.
void SaveGIF::PoeCodigo(int codigo) {
    for (int i = 0; i < 9; ++i) {
        if (bitsUsados_ == 8) {
            if (bloco_.size() == 255) FechaBloco();
            bloco_.append('\0');
            bitsUsados_ = 0;
        }
        if (codigo & (1 << i))
            bloco_[bloco_.size() - 1] = static_cast<char>(bloco_.back() | (1 << bitsUsados_));
        ++bitsUsados_;
    }
}

// Writes bloco_ as a sub-block with its length byte first; an empty block writes nothing, because
// a zero length byte would end the image data.
void SaveGIF::FechaBloco() {
    if (bloco_.isEmpty()) return;
    saida_.append(static_cast<char>(bloco_.size()));
    saida_.append(bloco_);
    bloco_.clear();
}

bool SaveGIF::Grava(const QImage& pic, const QString& sFileName, bool UseTrans, quint32 TransColor) {
    if (ocupado_) return false;
    erro_.clear();
    const int W = pic.width();
    const int H = pic.height();
    // Width and height go into 16-bit fields of the file.
    if (pic.isNull() || W > 0xFFFF || H > 0xFFFF) return false;
    ocupado_ = true;
    struct Libera {
        bool& f;
        ~Libera() { f = false; }
    } libera{ocupado_};

    // Pixel indices, top line first, and the colour table that goes with them.
    std::array<QRgb, 256> paleta{};
    paleta.fill(qRgb(0, 0, 0));
    std::vector<uchar> indices(static_cast<size_t>(W) * H);
    // Indexed scan lines already hold the indices and are copied W bytes per row, which skips any
    // line padding; a colour table shorter than 256 leaves the remaining entries black.
    if (pic.format() == QImage::Format_Indexed8) {
        const QList<QRgb> tabela = pic.colorTable();
        for (int i = 0; i < tabela.size() && i < 256; ++i)
            paleta[i] = tabela[i];
        for (int y = 0; y < H; ++y)
            std::memcpy(&indices[static_cast<size_t>(y) * W], pic.constScanLine(y), W);
    } else {
        paleta = PaletaCubo();
        const QImage rgb = pic.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < H; ++y) {
            const auto* linha = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < W; ++x)
                indices[static_cast<size_t>(y) * W + x] = static_cast<uchar>(IndiceCubo(linha[x]));
        }
    }
    // The transparent index is the first entry whose colour, packed as red + 256×green +
    // 65536×blue, equals TransColor; with no match it stays 0.
    int transparente = 0;
    for (int i = 0; i < 256; ++i) {
        const QRgb c = paleta[i];
        if (quint32(qRed(c)) + 256u * quint32(qGreen(c)) + 65536u * quint32(qBlue(c)) == TransColor) {
            transparente = i;
            break;
        }
    }

    saida_.clear();
    // The 89a signature is written only when the transparency extension follows.
    saida_.append(UseTrans ? "GIF89a" : "GIF87a");
    PoeWord(saida_, W);
    PoeWord(saida_, H);
    // 0xF7 means a global colour table is present, with 8 bits of colour resolution and 2^(7+1) =
    // 256 entries; it is followed by background index 0 and no aspect ratio.
    saida_.append(static_cast<char>(0xF7));
    saida_.append('\0');
    saida_.append('\0');
    for (QRgb c : paleta) {
        saida_.append(static_cast<char>(qRed(c)));
        saida_.append(static_cast<char>(qGreen(c)));
        saida_.append(static_cast<char>(qBlue(c)));
    }
    if (UseTrans) {
        // Graphic-control extension with four data bytes: flags 0x09 (restore to background,
        // transparent index given), no delay, then the index and a terminator.
        saida_.append("\x21\xF9\x04\x09", 4);
        PoeWord(saida_, 0);
        saida_.append(static_cast<char>(transparente));
        saida_.append('\0');
    }
    // Image descriptor at 0,0 covering the whole picture; the flags byte has no local colour table
    // bit, and 0x08 is the LZW minimum code size.
    saida_.append(static_cast<char>(0x2C));
    PoeWord(saida_, 0);
    PoeWord(saida_, 0);
    PoeWord(saida_, W);
    PoeWord(saida_, H);
    saida_.append(static_cast<char>(0x07));
    saida_.append(static_cast<char>(0x08));

    bloco_.clear();
    // Starting at 8 makes the first code open a fresh byte.
    bitsUsados_ = 8;
    QHash<quint32, int> cadeias; // (code of the prefix << 8 | pixel) -> code
    for (int y = 0; y < H; ++y) {
        const uchar* linha = &indices[static_cast<size_t>(y) * W];
        // Every row starts with a clear code and an empty table, so the table never carries
        // strings from one row into the next.
        PoeCodigo(CodigoLimpa);
        cadeias.clear();
        int atual = linha[0];
        for (int x = 1; x < W; ++x) {
            const int p = linha[x];
            // A string is keyed by its prefix's code and its last pixel; prefix codes stay below
            // 511, so the shifted key fits in 32 bits.
            const quint32 chave = (quint32(atual) << 8) | quint32(p);
            const auto achou = cadeias.constFind(chave);
            if (achou != cadeias.constEnd()) {
                atual = achou.value();
                continue;
            }
            PoeCodigo(atual);
            // Once 253 strings are held, a clear is sent instead of a new entry, so codes never
            // pass 510 and 9 bits always suffice.
            if (cadeias.size() == MaximoCadeias) {
                PoeCodigo(CodigoLimpa);
                cadeias.clear();
            } else {
                cadeias.insert(chave, PrimeiroCodigo + static_cast<int>(cadeias.size()));
            }
            atual = p;
        }
        // Sends the row's last pending string; a one-pixel row sends only that pixel.
        PoeCodigo(atual);

        const int numero = y + 1;
        if (numero % 10 == 0) {
            if (Progress) Progress(static_cast<int>(std::lround(numero * 100.0 / H)));
            // Lets the gauge's cancel button be pressed; the busy flag guards against re-entry.
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
        }
        if (barra_) {
            bool cancela = true;
            try {
                // The bar moves from valorIni_ to valorIni_ + maximo_ across the rows; if the
                // callback throws, cancela stays true.
                cancela = barra_(valorIni_ + numero * double(maximo_) / H);
            } catch (...) {
            }
            // After a cancel the rows done so far are still closed off with the end code and
            // written to the file.
            if (cancela) break;
        }
    }
    PoeCodigo(CodigoFim);
    FechaBloco();
    saida_.append('\0');
    saida_.append(static_cast<char>(0x3B));

    // saida_ is emptied after writing so the encoded file is not kept in memory.
    const bool gravado = GravaArquivoDoUsuario(sFileName, saida_, &erro_);
    saida_.clear();
    return gravado;
}

} // namespace zorv
