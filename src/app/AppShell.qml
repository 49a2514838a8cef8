import QtQuick
import TavoroTV.Framework
import TavoroTV.Shell

// The navigation shell around the four branches.
TopNavShell {
    id: shell
}
