#pragma once
#include <QString>
#include <gtest/gtest.h>

namespace zorv::teste {

// Debian's own Python interpreter, for tests that run Debian's Python modules (python3-docx,
// python3-aiosmtpd): the bin/python3 that `dpkg -L python3-minimal` lists, whatever python3
// comes first on PATH (another installation there does not see Debian's modules). Empty when
// dpkg lists none.
QString PythonDoDebian();

// Success when Debian's interpreter imports `modulo`; otherwise a failure that names the
// interpreter, the module and Python's own message.
::testing::AssertionResult PythonImporta(const QString& modulo);

} // namespace zorv::teste
