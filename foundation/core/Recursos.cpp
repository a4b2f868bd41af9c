/*
 * Reads numbered resources from one file shared by the whole process and kept in a single Estado.
 * AbreArquivoRecursos reads the slot count and key from the header slot. ProcuraSlot probes the
 * slot table, starting from HashRecurso, and LeDados reads the bytes a slot points at;
 * CarregaBruto joins the two and reopens a closed file. Strings are then unscrambled with the key
 * and their escapes undone, while pictures come back as bytes or as a temporary file. All calls
 * move the same file position.
 */
#include "Recursos.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <limits>
#include <memory>

#include "Contexto.h"
#include "Embaralha.h"
#include "GErro.h"
#include "Numeros.h"
#include "Win1252.h"

namespace zorv {
namespace {

// Bytes per slot: three little-endian 32-bit integers (length, 1-based position, id).
constexpr qint64 kTamanhoSlotRecursos = 12;
constexpr qint64 kPedaco = 32000;
// Because callers test reaberturas++ >= 2, a load may reopen the file twice; a file still closed
// on the third look gives Falha.
constexpr int kMaxReaberturas = 2;
constexpr int kMaxTentativasImagem = 9;
constexpr char16_t kEscape = 0x7F;

void AvisoPadrao(const QString& mensagem) {
    qWarning("%s", qUtf8Printable(mensagem));
}

// nSlots is 0 while closed or corrupt, which makes every look-up Ausente. tamanhoArquivo bounds
// each read. temporario is created on the first picture extraction, and ultimaImagem is deleted by
// the next extraction or by FechaArquivoRecursos.
struct Estado {
    QFile arquivo;
    qint64 tamanhoArquivo = 0;
    int nSlots = 0;
    QString chave;
    std::unique_ptr<QTemporaryDir> temporario;
    QString ultimaImagem;
    AvisoRecursos aviso = &AvisoPadrao;
};

Estado& estado() {
    static Estado e;
    return e;
}

// tamanho -1 marks an empty slot. posicao is a 1-based byte position, so 0 or less is rejected by
// LeDados.
struct Slot {
    qint32 tamanho = -1;
    qint32 posicao = 0;
    qint32 id = 0;
};

// Only Fechado makes callers reopen the file; Falha covers short reads, failed seeks and bad slot
// data.
enum class Busca { Achado, Ausente, Fechado, Falha };

qint32 Int32LE(const char* p) {
    return qFromLittleEndian<qint32>(p);
}

bool CodigoChaveValido(unsigned char c) {
    return (c >= 32 && c <= 127) || c >= 160;
}

Busca LeSlot(int s, Slot& slot) {
    Estado& e = estado();
    char buf[kTamanhoSlotRecursos];
    // Slot s starts at byte (s - 1) * 12, so slot 2 is read from byte 12, just after the header.
    if (!e.arquivo.seek((static_cast<qint64>(s) - 1) * kTamanhoSlotRecursos)) return Busca::Falha;
    if (e.arquivo.read(buf, kTamanhoSlotRecursos) != kTamanhoSlotRecursos) return Busca::Falha;
    slot.tamanho = Int32LE(buf);
    slot.posicao = Int32LE(buf + 4);
    slot.id = Int32LE(buf + 8);
    return Busca::Achado;
}

// Linear probing from the hash slot, wrapping from N to 2; slot 1 is never probed. A slot
// table without an empty slot still ends after N - 1 probes.
Busca ProcuraSlot(int id, Slot& slot) {
    Estado& e = estado();
    if (!e.arquivo.isOpen()) return Busca::Fechado;
    if (e.nSlots < 2) return Busca::Ausente;
    // Example: with 10 slots and id 7, probing starts at 35 mod 10 = 5 and visits 5..10, then
    // 2..4, which is 9 probes.
    int s = HashRecurso(id);
    for (int sondas = 0; sondas < e.nSlots - 1; ++sondas) {
        if (LeSlot(s, slot) != Busca::Achado) return Busca::Falha;
        // A matching id on an empty slot is still an empty slot.
        if (slot.id == id) return slot.tamanho == -1 ? Busca::Ausente : Busca::Achado;
        if (slot.tamanho == -1) return Busca::Ausente;
        s = s >= e.nSlots ? 2 : s + 1;
    }
    return Busca::Ausente;
}

// The data of a slot, checked against the file's size before anything is allocated.
Busca LeDados(const Slot& slot, QByteArray& dados) {
    Estado& e = estado();
    if (!e.arquivo.isOpen()) return Busca::Fechado;
    if (slot.tamanho < 0 || slot.posicao < 1) return Busca::Falha;
    // The sum is done in 64 bits, so a large tamanho cannot wrap around and pass the size check.
    const qint64 inicio = static_cast<qint64>(slot.posicao) - 1;
    if (inicio + slot.tamanho > e.tamanhoArquivo) return Busca::Falha;
    if (!e.arquivo.seek(inicio)) return Busca::Falha;
    dados = e.arquivo.read(slot.tamanho);
    return dados.size() == slot.tamanho ? Busca::Achado : Busca::Falha;
}

// Look-up and read of one resource, opening the file again when it is closed (at most
// twice); the result is Achado, Ausente or Falha.
Busca CarregaBruto(int id, QByteArray& dados) {
    int reaberturas = 0;
    for (;;) {
        Slot slot;
        Busca r = ProcuraSlot(id, slot);
        if (r == Busca::Achado) r = LeDados(slot, dados);
        if (r != Busca::Fechado) return r;
        if (reaberturas++ >= kMaxReaberturas) return Busca::Falha;
        AbreArquivoRecursos();
    }
}

// Writes in 32000-byte pieces and stops with false at the first short write.
bool GravaEmPedacos(QFile& destino, const QByteArray& dados) {
    for (qint64 feito = 0; feito < dados.size(); feito += kPedaco) {
        const qint64 n = qMin(kPedaco, dados.size() - feito);
        if (destino.write(dados.constData() + feito, n) != n) return false;
    }
    return true;
}

// The id of picture p; false when p + 1000000 leaves the 32-bit range (no such picture).
bool IdImagem(int p, int& id) {
    // The test runs before the addition so it cannot overflow: the largest p accepted gives id
    // INT32_MAX. A negative p is accepted.
    if (p > std::numeric_limits<qint32>::max() - kBaseIdImagem) return false;
    id = p + kBaseIdImagem;
    return true;
}

} // namespace

bool AbreArquivoRecursos() {
    Estado& e = estado();
    // The count and key are cleared before opening, so a failed open leaves no values from an
    // earlier file.
    e.arquivo.close();
    e.nSlots = 0;
    e.chave.clear();
    e.arquivo.setFileName(ctx().ArquivoRecursos);
    if (ctx().ArquivoRecursos.isEmpty() || !e.arquivo.open(QIODevice::ReadOnly)) return false;
    e.tamanhoArquivo = e.arquivo.size();
    const QByteArray cabecalho = e.arquivo.read(kTamanhoSlotRecursos);
    if (cabecalho.size() < 4) {
        e.arquivo.close();
        return false;
    }
    const qint32 n = Int32LE(cabecalho.constData());
    // The key needs all four bytes 4..7 present and in 32..127 or 160 and up. Otherwise the file
    // stays open with 0 slots and the function still returns true.
    bool chaveBoa = cabecalho.size() >= 8;
    for (int i = 4; chaveBoa && i < 8; ++i)
        chaveBoa = CodigoChaveValido(static_cast<unsigned char>(cabecalho[i]));
    if (chaveBoa) {
        e.chave = DeWin1252(cabecalho.mid(4, 4));
        e.nSlots = n;
    }
    return true;
}

int SlotsRecursos() {
    return estado().nSlots;
}

// The temporary folder itself is kept; it goes away when the process ends.
void FechaArquivoRecursos() {
    Estado& e = estado();
    e.arquivo.close();
    if (!e.ultimaImagem.isEmpty()) {
        QFile::remove(e.ultimaImagem);
        e.ultimaImagem.clear();
    }
}

int HashRecurso(int id) {
    return HashRecurso(id, estado().nSlots);
}

int HashRecurso(int id, int nSlots) {
    const qint64 n = nSlots;
    if (n < 2) return 2;
    // The arithmetic is in 64 bits so 5 * id cannot overflow, and the second modulo makes negative
    // ids non-negative. Example: id -3, N 10: -15 % 10 = -5, +10 gives 5. Results 0 and 1 are
    // raised to 2 so the header slot is never chosen.
    const qint64 resto = ((5 * static_cast<qint64>(id)) % n + n) % n;
    return resto < 2 ? 2 : static_cast<int>(resto);
}

qint32 TextoParaLong(const QString& texto) {
    if (texto.size() != 4) return 0;
    return Int32LE(ParaWin1252(texto).constData());
}

// Codes 0..30 become escape plus code + 64 (tab 9 gives escape and "I"). Codes 128..158 become
// escape plus the character of code + 32. A literal 127 is doubled. Any other character, code 31
// included, passes unchanged.
QString ProtegeTextoRecurso(const QString& texto) {
    QString saida;
    saida.reserve(texto.size());
    for (QChar c : texto) {
        const int codigo = CodigoWin1252(c);
        if (codigo >= 0 && codigo <= 30)
            saida.append(QChar(kEscape)).append(QChar(codigo + 64));
        else if (codigo >= 128 && codigo <= 158)
            saida.append(QChar(kEscape)).append(CaractereWin1252(static_cast<unsigned char>(codigo + 32)));
        else if (codigo == 127)
            saida.append(QChar(kEscape)).append(QChar(kEscape));
        else
            saida.append(c);
    }
    return saida;
}

QString RestauraTextoRecurso(const QString& texto) {
    if (!texto.contains(QChar(kEscape))) return texto;
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // An escape at the very end is kept as it is.
        if (c != QChar(kEscape) || i + 1 >= texto.size()) {
            saida.append(c);
            continue;
        }
        const int seguinte = CodigoWin1252(texto.at(i + 1));
        if (seguinte >= 64 && seguinte <= 94)
            saida.append(QChar(seguinte - 64));
        else if (seguinte >= 160 && seguinte <= 190)
            saida.append(CaractereWin1252(static_cast<unsigned char>(seguinte - 32)));
        else if (seguinte == 127)
            saida.append(QChar(kEscape));
        else {
            // An escape followed by a character outside the three ranges is kept literally, and
            // that next character is then handled on its own.
            saida.append(c);
            continue;
        }
        ++i;
    }
    return saida;
}

QString CarregaResString(int id) {
    QByteArray dados;
    // Ausente gives the empty text silently; Falha, including a file that stays closed, also goes
    // to the aviso callback.
    switch (CarregaBruto(id, dados)) {
    case Busca::Achado:
        return RestauraTextoRecurso(Embaralha(DeWin1252(dados), estado().chave));
    case Busca::Ausente:
        return {};
    default:
        estado().aviso(QStringLiteral("Ocorreu um erro inesperado ao carregar o resource ") +
                       QString::number(id) + QStringLiteral("!"));
        return {};
    }
}

QString CarregaResStringParam(int id, const QVariantList& valores) {
    static const QRegularExpression marca(QStringLiteral("\\[([1-9]\\d*)\\]"));
    const QString modelo = CarregaResString(id);
    // One pass over the string: a value that holds a "[k]" of its own (a text the person typed)
    // stands as it is, not filled in again.
    QString texto;
    qsizetype de = 0;
    for (auto it = marca.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype k = m.capturedView(1).toLongLong();
        // A "[k]" whose k is beyond the list is left in the text as it is. For example, "De [1] a
        // [3]" with two values keeps "[3]".
        if (k > valores.size()) continue;
        QString valor;
        try {
            valor = CStr(valores.at(k - 1));
        } catch (const GErro&) {
            continue;
        }
        texto += QStringView(modelo).mid(de, m.capturedStart() - de);
        texto += valor;
        de = m.capturedEnd();
    }
    texto += QStringView(modelo).mid(de);
    return texto;
}

// Each text becomes a variant; CStr gives a text back unchanged.
QString CarregaResStringParam(int id, const QStringList& valores) {
    QVariantList lista;
    lista.reserve(valores.size());
    for (const QString& v : valores)
        lista.append(v);
    return CarregaResStringParam(id, lista);
}

QByteArray CarregaResDados(int p) {
    QByteArray dados;
    int id = 0;
    if (!IdImagem(p, id) || CarregaBruto(id, dados) != Busca::Achado) return {};
    return dados;
}

// Ausente and Falha end the loop at once. Only a temporary file that cannot be opened or fully
// written is retried, and every reopen also uses up one of the nine attempts.
QString CarregaResImagem(int p) {
    Estado& e = estado();
    int id = 0;
    if (!IdImagem(p, id)) return {};
    int tentativas = 0;
    int reaberturas = 0;
    while (tentativas < kMaxTentativasImagem) {
        ++tentativas;
        Slot slot;
        QByteArray dados;
        Busca r = ProcuraSlot(id, slot);
        if (r == Busca::Achado) r = LeDados(slot, dados);
        if (r == Busca::Ausente) return {};
        if (r == Busca::Fechado) {
            if (reaberturas++ >= kMaxReaberturas) return {};
            AbreArquivoRecursos();
            continue;
        }
        if (r == Busca::Falha) return {};

        if (!e.temporario) {
            e.temporario = std::make_unique<QTemporaryDir>();
            e.temporario->setAutoRemove(true);
        }
        // An unusable temporary folder gives the empty text without a retry.
        if (!e.temporario->isValid()) return {};
        // The previous picture is deleted before the new file is made, so even a failed extraction
        // loses it.
        if (!e.ultimaImagem.isEmpty()) {
            QFile::remove(e.ultimaImagem);
            e.ultimaImagem.clear();
        }
        // QTemporaryFile replaces the XXXXXX in the name with unique characters, inside the
        // private folder.
        QTemporaryFile destino(e.temporario->filePath(QStringLiteral("img~voqXXXXXX.xxx")));
        // Auto-removal is off so the file outlives destino; it is deleted later through
        // ultimaImagem.
        destino.setAutoRemove(false);
        if (!destino.open()) continue;
        const bool gravou = GravaEmPedacos(destino, dados);
        destino.close();
        if (!gravou) {
            destino.remove();
            continue;
        }
        e.ultimaImagem = destino.fileName();
        return e.ultimaImagem;
    }
    return {};
}

QString ArquivoRecursosAberto() {
    // The name is set before opening, so this also gives a file that failed to open.
    return estado().arquivo.fileName();
}

AvisoRecursos DefineAvisoRecursos(AvisoRecursos aviso) {
    Estado& e = estado();
    const AvisoRecursos anterior = e.aviso;
    // A null argument stores the logging default, so aviso is never null when called.
    e.aviso = aviso ? aviso : &AvisoPadrao;
    return anterior;
}

} // namespace zorv
