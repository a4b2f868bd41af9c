/*
 * Holds a 24-bit blue-green-red picture section in a QImage, fills it from other pictures with
 * raster-operation block copies, paints it back onto pictures, and encodes it to JPEG in memory
 * before writing a file. Create or CreateFromPicture must run first: each copy and paint returns
 * early while the section is null, and a save reports a failure. Copies in both directions go
 * through CopiaBloco, which clips to both images and works on three bytes per pixel, so any other
 * format is converted to Format_BGR888 first. SaveJPG runs CodificaJpeg, whose libjpeg errors come
 * back by longjmp, then hands the encoded bytes to GravaArquivoDoUsuario.
 */
#include "IntelJpg.h"

#include <QMessageBox>
#include <QPixmap>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

#include "ArquivoAtomico.h"
#include "Contexto.h"

namespace zorv {

namespace {

// Puts the library's own manager first, so the jpeg_error_mgr pointer the library keeps in
// cinfo->err can be cast back to the whole struct in SaiComErro.
struct ErroJpeg {
    jpeg_error_mgr padrao;
    std::jmp_buf retorno;
};

// Replaces the library's default exit on a fatal error: it jumps back to the setjmp in
// CodificaJpeg, which reads the message code and returns a failure instead of ending the process.
void SaiComErro(j_common_ptr cinfo) {
    auto* erro = reinterpret_cast<ErroJpeg*>(cinfo->err);
    std::longjmp(erro->retorno, 1);
}

// Drops the library's message text, so failures are reported only through the returned result and
// code.
void SemMensagens(j_common_ptr) {}

// FalhaInicio means the error came before jpeg_create_compress finished; FalhaGravacao means any
// later error.
enum class ResultadoJpeg { Ok, FalhaInicio, FalhaGravacao };

// Kept free of C++ objects with destructors: the library's errors come back by longjmp.
ResultadoJpeg CodificaJpeg(const uchar* bits, int largura, int altura, int bytesLinha, int qualidade,
                           unsigned char** saida, unsigned long* tamanho, int* codigo) {
    jpeg_compress_struct cinfo;
    ErroJpeg erro;
    cinfo.err = jpeg_std_error(&erro.padrao);
    erro.padrao.error_exit = SaiComErro;
    erro.padrao.output_message = SemMensagens;
    // Volatile because it changes between setjmp and a possible longjmp, and a plain local could
    // hold a stale value after the jump; it decides whether cinfo must be destroyed.
    volatile bool iniciado = false;
    // Reached a second time, with a non-zero value, when SaiComErro jumps back; msg_code is the
    // library's code for that error.
    if (setjmp(erro.retorno)) {
        *codigo = erro.padrao.msg_code;
        const bool inicio = !iniciado;
        if (inicio) return ResultadoJpeg::FalhaInicio;
        jpeg_destroy_compress(&cinfo);
        return ResultadoJpeg::FalhaGravacao;
    }
    jpeg_create_compress(&cinfo);
    iniciado = true;
    // The library allocates and grows the output buffer itself and stores its address and length
    // in *saida and *tamanho; the caller frees it with free.
    jpeg_mem_dest(&cinfo, saida, tamanho);
    cinfo.image_width = static_cast<JDIMENSION>(largura);
    cinfo.image_height = static_cast<JDIMENSION>(altura);
    cinfo.input_components = 3;
    // Matches the section's byte order of blue, green, red, so rows go to the encoder unconverted.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, qualidade, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Each call writes one row and advances next_scanline; rows are found through the image's
    // bytes per line, so the padding at each row's end is skipped.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW linha = const_cast<JSAMPROW>(bits + static_cast<size_t>(cinfo.next_scanline) * bytesLinha);
        jpeg_write_scanlines(&cinfo, &linha, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return ResultadoJpeg::Ok;
}

} // namespace

// Worked for SRCCOPY: the code byte 0xCC has bits 2, 3, 6 and 7 set; bits 2 and 3 add nothing,
// since their pattern term is ~0xFF = 0, and bits 6 and 7 add (s & ~d) | (s & d), which is the
// source byte. Bits below 4 therefore never count.
uchar AplicaRop(quint32 eRop, uchar origem, uchar destino) {
    // Bit i of the operation's code is the result for pattern (i & 4), source (i & 2) and
    // destination (i & 1); the pattern is the white brush of a fresh device.
    const uchar codigo = static_cast<uchar>((eRop >> 16) & 0xFF);
    const uchar p = 0xFF;
    uchar r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(codigo & (1 << i))) continue;
        const uchar mp = (i & 4) ? p : uchar(~p);
        const uchar ms = (i & 2) ? origem : uchar(~origem);
        const uchar md = (i & 1) ? destino : uchar(~destino);
        r |= mp & ms & md;
    }
    return r;
}

namespace {

// Copies a w x h block between two 24-bit images with a raster operation, clipped to both.
void CopiaBloco(const QImage& origem, int sx, int sy, QImage& destino, int dx, int dy, int w, int h,
                quint32 eRop) {
    // A negative start moves into the other image's offset and shrinks the block: sx = -5, dx =
    // 10, w = 20 become sx = 0, dx = 15, w = 15.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // The block is cut to what remains of each image past the adjusted starts; a block wholly
    // outside leaves w or h at 0 or less and copies nothing.
    w = std::min({w, origem.width() - sx, destino.width() - dx});
    h = std::min({h, origem.height() - sy, destino.height() - dy});
    if (w <= 0 || h <= 0) return;
    // SRCCOPY copies whole rows; other operations apply AplicaRop to every byte, each colour
    // channel on its own.
    const bool copia = eRop == Rop::SRCCOPY;
    for (int y = 0; y < h; ++y) {
        const uchar* s = origem.constScanLine(sy + y) + sx * 3;
        uchar* d = destino.scanLine(dy + y) + dx * 3;
        if (copia) {
            std::memcpy(d, s, static_cast<size_t>(w) * 3);
            continue;
        }
        for (int i = 0; i < w * 3; ++i)
            d[i] = AplicaRop(eRop, s[i], d[i]);
    }
}

} // namespace

IntelJpg::IntelJpg() {
    // The default warning is a parentless message box titled with ctx().g_titulo.
    Aviso = [](const QString& texto) { QMessageBox::warning(nullptr, ctx().g_titulo, texto); };
}

IntelJpg::~IntelJpg() {
    ClearUp();
}

bool IntelJpg::Create(int lWidth, int lHeight) {
    // Cleared first, so a failed Create leaves no section rather than the old one.
    ClearUp();
    if (lWidth <= 0 || lHeight <= 0) return false;
    QImage secao(lWidth, lHeight, QImage::Format_BGR888);
    if (secao.isNull()) return false;
    secao.fill(Qt::black);
    secao_ = std::move(secao);
    width_ = lWidth;
    height_ = lHeight;
    return true;
}

void IntelJpg::CreateFromPicture(const QImage& picThis) {
    if (picThis.isNull()) {
        ClearUp();
        return;
    }
    if (!Create(picThis.width(), picThis.height())) return;
    // Width and height of -1 take the section's size, which is the picture's, so the whole picture
    // lands at the origin.
    LoadPictureBlt(picThis, 0, 0, -1, -1, Rop::SRCCOPY);
}

void IntelJpg::CreateFromPicture(const QPixmap& picThis) {
    CreateFromPicture(picThis.toImage());
}

void IntelJpg::LoadPictureBlt(const QImage& origem, int lSrcLeft, int lSrcTop, int lSrcWidth, int lSrcHeight,
                              quint32 eRop) {
    if (secao_.isNull() || origem.isNull()) return;
    if (lSrcWidth < 0) lSrcWidth = width_;
    if (lSrcHeight < 0) lSrcHeight = height_;
    // Converted so that CopiaBloco's three-bytes-per-pixel arithmetic holds for any source; the
    // copy always starts at the section's top-left corner.
    const QImage fonte = origem.convertToFormat(QImage::Format_BGR888);
    CopiaBloco(fonte, lSrcLeft, lSrcTop, secao_, 0, 0, lSrcWidth, lSrcHeight, eRop);
}

void IntelJpg::PaintPicture(QImage& destino, int lDestLeft, int lDestTop, int lDestWidth, int lDestHeight,
                            int lSrcLeft, int lSrcTop, quint32 eRop) const {
    if (secao_.isNull() || destino.isNull()) return;
    if (lDestWidth < 0) lDestWidth = width_;
    if (lDestHeight < 0) lDestHeight = height_;
    if (destino.format() == QImage::Format_BGR888) {
        CopiaBloco(secao_, lSrcLeft, lSrcTop, destino, lDestLeft, lDestTop, lDestWidth, lDestHeight, eRop);
        return;
    }
    // Other formats go through a BGR888 working image that is converted back to the destination's
    // own format and replaces destino.
    const QImage::Format formato = destino.format();
    QImage trabalho = destino.convertToFormat(QImage::Format_BGR888);
    CopiaBloco(secao_, lSrcLeft, lSrcTop, trabalho, lDestLeft, lDestTop, lDestWidth, lDestHeight, eRop);
    destino = trabalho.convertToFormat(formato);
}

void IntelJpg::ClearUp() {
    secao_ = QImage();
    width_ = 0;
    height_ = 0;
}

bool IntelJpg::SaveJPG(const QString& sFile, int lQuality) {
    // Without a section there are no pixels to hand to the encoder.
    if (secao_.isNull()) {
        Aviso(QStringLiteral("Falha ao salvar JPJ"));
        return false;
    }
    // Cleared so that Erro() speaks only of this save.
    erro_.clear();
    unsigned char* dados = nullptr;
    unsigned long tamanho = 0;
    int codigo = 0;
    const ResultadoJpeg r =
        CodificaJpeg(secao_.constBits(), width_, height_, static_cast<int>(secao_.bytesPerLine()), lQuality,
                     &dados, &tamanho, &codigo);
    bool gravado = false;
    if (r == ResultadoJpeg::FalhaInicio) {
        Aviso(QStringLiteral("Falha ao inicializar biblioteca IJL: ") + QString::number(codigo));
    } else if (r == ResultadoJpeg::Ok) {
        // fromRawData does not copy, so dados is freed only after the write returns.
        gravado = GravaArquivoDoUsuario(
            sFile, QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho)), &erro_);
    }
    std::free(dados);
    // A failed start shows only its own message; a failed encode or write shows this one.
    if (r != ResultadoJpeg::FalhaInicio && !gravado) Aviso(QStringLiteral("Falha ao salvar JPJ"));
    return gravado;
}

} // namespace zorv
