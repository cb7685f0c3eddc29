"""installer.exe --check in a package's directory: every finding a line of check.log, the likely
key or type suggested, the JVM this machine would use named, exit 5 for a faulty package and 0 for
a sound one; nothing but check.log changes there, and no wizard is started. installer.exe --help
(or /?) prints the usage and changes nothing at all."""
import pytest

from conftest import stub
from launcher_support import (BUNDLE_CONTROL, JRE_KEY, JVM_BITS, StubJvm, control_text, layout,
                              register, run_launcher)

SOUND = "the package is sound: 0 errors"
ENCODING = "(the control file's encoding)"
CASES = [  # control file changes, files removed, exit code, lines check.log holds
    # The launcher takes a bare name inside the expanded JVM as it takes "./jre": a note.
    ({"jvmHomeDir": "jre-17"}, [], 0,
     [SOUND, "note: a run on this machine would use the JVM C:\\jvms\\jre18\\bin\\javaw.exe (home "
      "C:\\jvms\\jre18), found under ", 'note: jvmHomeDir "jre-17" is neither ./relative nor '
      "absolute: it is taken inside the expanded JVM's folder, as ./jre-17"]),
    # A control file saved as "Unicode" (PowerShell 5's ">") is read as such, by the search too.
    ({ENCODING: "utf-16-le", "jvmHomeDir": "./jre"}, [], 0,
     [SOUND, "note: kiv.control is UTF-16 (little-endian, with a byte-order mark); it is read as "
      "such", "note: a run on this machine would use the JVM C:\\jvms\\jre18\\bin\\javaw.exe"]),
    # No JVM of the machine fits: a note only, each refusal named.
    ({ENCODING: "utf-16-be", "jvmMinVersion": "21"}, [], 0,
     [SOUND, "note: kiv.control is UTF-16 (big-endian, with a byte-order mark)",
      "note: JVM refused: HKEY_LOCAL_MACHINE", "note: no JVM of this machine fits: a run would "
      "provide one (jvmInstallerType)"]),
    # A misspelt key or type hides no missing file: all in one pass.
    ({"jvmMinVersion": None, "jvmMinVersoin": "1.6", "jvmInstallerType": "selfExtractorJvmInstaller"},
     ["install.jar", "jre-win.exe"], 5,
     ['unknown key "jvmMinVersoin" (a run ignores the line); did you mean "jvmMinVersion"?',
      'error: jvmInstallerType "selfExtractorJvmInstaller" is no installer type, so no JVM is '
      'ever installed; did you mean "selfExtratorJvmInstaller"?',
      "error: the class-path entry install.jar (loaderClasspath) is missing",
      "error: the self-extractor jre-win.exe (jvmSelfExtractor) is missing"]),
    ({"jvmInstallerType": "downloadJvm", "jvmDownloadUrl": "https://127.0.0.1/jre.zip",
      "jvmDownloadSha256": "0" * 64, "jvmInstallerBinary": "jvmsetup.exe"}, ["jre-win.exe"], 0,
     ["note: the self-extractor jre-win.exe (jvmSelfExtractor) is missing; it is not used",
      "note: the JVM installer jvmsetup.exe (jvmInstallerBinary) is missing; it is not used"]),
    # The address's user and password stay out of check.log.
    ({"jvmInstallerType": "downloadJvm", "jvmDownloadUrl": "http://me:secret@127.0.0.1/a b.zip",
      "jvmDownloadSha256": "SHA256:" + "0" * 63}, [], 5,
     ['error: jvmDownloadUrl "http://127.0.0.1/a b.zip" is no http or https address',
      f'error: jvmDownloadSha256 "SHA256:{"0" * 63}" is no SHA-256 sum']),
]


def snapshot(directory):
    return {p.name: (p.stat().st_mtime_ns, p.read_bytes()) for p in directory.iterdir()}


@pytest.mark.parametrize("changes, removed, code, lines", CASES)
def test_check_names_each_mistake_and_changes_nothing_but_check_log(wine, workdir, changes,
                                                                    removed, code, lines):
    jvm = StubJvm(wine, "jre18", "1.8.0_202")
    register(wine, [(JRE_KEY, "1.8", "0_202", jvm.winhome)], JVM_BITS)
    control = {k: v for k, v in dict(BUNDLE_CONTROL, **changes).items()
               if v is not None and k != ENCODING}
    layout(wine, workdir, "", trace=False)
    encoding = changes.get(ENCODING)
    (workdir / "kiv.control").write_bytes(("\ufeff" + control_text(**control)).encode(encoding)
                                          if encoding else control_text(**control).encode("latin-1"))
    (workdir / "jre-win.exe").write_bytes(stub("echoargs").read_bytes())
    for name in removed:
        (workdir / name).unlink()
    before = snapshot(workdir)

    assert run_launcher(wine, workdir, "--check") == code

    after = snapshot(workdir)
    log = after.pop("check.log")[1].decode("latin-1").split("\r\n")
    assert after == before  # no trace, no errors.log, no native.properties, no semaphore
    assert log[-1] == "" and log[-2].startswith(SOUND if code == 0 else "the package is faulty")
    for line in lines:
        assert any(entry.startswith(line) or line in entry for entry in log), (line, log)
    assert not any("UTF-16" in entry for entry in log) or ENCODING in changes
    assert not any("jvmHomeDir" in entry for entry in log) or changes.get("jvmHomeDir") == "jre-17"
    assert not any("secret" in entry for entry in log), log
    assert "wizard" not in jvm.kinds()


USAGE = ["-q <argument>", "-s <file>", "--check", "--help", "kiv.control", "TestJvm.class",
         "install.jar", "jinstall.log", "errors.log", "check.log", "start /wait",
         "docs/make-your-own-package.md", "docs/control-file.md", "docs/wizard.md"]


def test_help_prints_the_usage_and_runs_nothing(wine, workdir):
    jvm = StubJvm(wine, "jre18", "1.8.0_202")
    register(wine, [(JRE_KEY, "1.8", "0_202", jvm.winhome)], JVM_BITS)
    layout(wine, workdir, control_text(**BUNDLE_CONTROL), trace=False)
    before = snapshot(workdir)
    for switch in ("--help", "/?"):
        # Quick and windowless: a box or a run would outlast the limit.
        done = wine.run(workdir / "installer.exe", switch, cwd=workdir, timeout=60)
        usage = done.stdout.decode("latin-1")
        assert done.returncode == 0 and usage.startswith("Usage: installer.exe"), usage
        assert [words for words in USAGE if words not in usage] == [], usage
    assert snapshot(workdir) == before  # no jinstall.log, no errors.log, nothing at all
    assert jvm.kinds() == []
