//! Compile-fail cases: each `tests/ui/*.rs` is compiled by rustc against the
//! derives built for this test run and must fail; the errors that the derives
//! add must be exactly those in the `.stderr` file beside it.
//!
//! rustc's own complaints about a case (say, about the order of generic
//! parameters) are left out: the case is compiled a second time against
//! derives that expand to nothing, and whatever that run reports as well is
//! rustc's, not ours. That keeps the expectations the same across rustc
//! versions, which word their own errors differently.
//!
//! Each expected line is `LINE: error: MESSAGE` for a compile error that
//! starts on that line of the case, or `LINE: panic: MESSAGE` for a derive
//! that stopped with that message. `BLESS=1 cargo test --test rustc`
//! rewrites the `.stderr` files from what the derives report now.

use std::fs;
use std::path::{Path, PathBuf};

use crate::json::{self, Json};
use crate::{Stage, Toolchain};

/// One line for a diagnostic with a place in the source; none for rustc's
/// closing remarks. A derive's panic is shown by its message alone.
fn render(diagnostic: &Json, case: &str) -> Option<String> {
    let level = diagnostic.get("level")?.as_str()?;
    let message = diagnostic.get("message")?.as_str()?;
    let span = diagnostic
        .get("spans")?
        .as_array()
        .iter()
        .find(|span| span.get("is_primary").map_or(false, Json::is_true))?;
    let line = span.get("line_start")?.as_u64()?;
    let file = span.get("file_name")?.as_str()?;
    let place = if file == case {
        line.to_string()
    } else {
        format!("{}:{}", file, line)
    };
    let panic_message = diagnostic
        .get("children")
        .map(Json::as_array)
        .unwrap_or(&[])
        .iter()
        .filter_map(|child| child.get("message")?.as_str()?.strip_prefix("message: "))
        .next();
    let text = match panic_message {
        Some(text) if message.starts_with("proc-macro derive panicked") => {
            format!("{}: panic: {}", place, text)
        }
        _ => format!("{}: {}: {}", place, level, message),
    };
    Some(text.replace('\n', "\\n"))
}

/// The lines of `all` that are not in `theirs`, each occurrence taken once.
fn without(all: &[String], theirs: &[String]) -> Vec<String> {
    let mut theirs = theirs.to_vec();
    all.iter()
        .filter(|line| match theirs.iter().position(|t| t == *line) {
            Some(at) => {
                theirs.remove(at);
                false
            }
            None => true,
        })
        .cloned()
        .collect()
}

fn cases() -> Vec<PathBuf> {
    let dir = Path::new(env!("CARGO_MANIFEST_DIR")).join("tests/ui");
    let mut cases: Vec<PathBuf> = fs::read_dir(&dir)
        .expect("tests/ui lists")
        .map(|entry| entry.unwrap().path())
        .filter(|path| path.extension().map_or(false, |e| e == "rs"))
        .collect();
    cases.sort();
    cases
}

fn expected_lines(text: &str) -> Vec<String> {
    text.lines()
        .map(str::trim_end)
        .filter(|line| !line.is_empty())
        .map(str::to_owned)
        .collect()
}

#[test]
fn derives_report_misuse() {
    let toolchain = Toolchain::find();
    let bless = std::env::var_os("BLESS").map_or(false, |v| !v.is_empty() && v != "0");
    let cases = cases();
    assert!(!cases.is_empty(), "no cases in tests/ui");
    let mut failures = Vec::new();
    for case in &cases {
        let name = case.file_name().unwrap().to_string_lossy().into_owned();
        let ours = toolchain.compile(case, toolchain.derives(), Stage::Check);
        let theirs = toolchain.compile(case, toolchain.inert_derives(), Stage::Check);
        let case_name = case.to_string_lossy();
        let lines = |outcome: &crate::Outcome| -> Vec<String> {
            outcome
                .diagnostics
                .iter()
                .filter_map(|diagnostic| render(diagnostic, &case_name))
                .collect()
        };
        let actual = without(&lines(&ours), &lines(&theirs));
        let expectations = case.with_extension("stderr");
        if !ours.failed || actual.is_empty() {
            failures.push(format!(
                "{}: expected the derives to make compilation fail; rustc said:\n{}",
                name, ours.stderr
            ));
            continue;
        }
        if bless {
            let mut text = actual.join("\n");
            text.push('\n');
            fs::write(&expectations, text).unwrap();
            continue;
        }
        let expected = match fs::read_to_string(&expectations) {
            Ok(text) => expected_lines(&text),
            Err(_) => {
                failures.push(format!(
                    "{}: no {} (BLESS=1 writes it)",
                    name,
                    expectations.display()
                ));
                continue;
            }
        };
        if actual != expected {
            failures.push(format!(
                "{}: the derives reported\n    {}\nbut {} expects\n    {}",
                name,
                actual.join("\n    "),
                expectations.file_name().unwrap().to_string_lossy(),
                expected.join("\n    "),
            ));
        }
    }
    for stale in stale_expectations(&cases) {
        failures.push(format!("{}: no case of that name", stale.display()));
    }
    assert!(
        failures.is_empty(),
        "{} of {} compile-fail cases failed (BLESS=1 accepts the new output):\n\n{}",
        failures.len(),
        cases.len(),
        failures.join("\n\n")
    );
}

fn stale_expectations(cases: &[PathBuf]) -> Vec<PathBuf> {
    let dir = Path::new(env!("CARGO_MANIFEST_DIR")).join("tests/ui");
    fs::read_dir(dir)
        .unwrap()
        .map(|entry| entry.unwrap().path())
        .filter(|path| path.extension().map_or(false, |e| e == "stderr"))
        .filter(|path| !cases.contains(&path.with_extension("rs")))
        .collect()
}

#[test]
fn renders_diagnostics_by_line() {
    let case = "tests/ui/case.rs";
    let span = |file: &str, line: u32, primary: bool| {
        format!(
            r#"{{"file_name":"{}","line_start":{},"is_primary":{}}}"#,
            file, line, primary
        )
    };
    let diagnostic = |message: &str, spans: &[String], children: &str| {
        format!(
            r#"{{"level":"error","message":"{}","spans":[{}],"children":[{}]}}"#,
            message,
            spans.join(","),
            children
        )
    };
    let panic_help = r#"{"level":"help","message":"message: stopped \"here\"","spans":[]}"#;
    let cases = [
        (
            diagnostic(
                "proc-macro derive panicked",
                &[span(case, 3, true)],
                panic_help,
            ),
            Some(r#"3: panic: stopped "here""#.to_owned()),
        ),
        (
            diagnostic(
                "unexpected",
                &[span(case, 2, false), span(case, 7, true)],
                "",
            ),
            Some("7: error: unexpected".to_owned()),
        ),
        (
            diagnostic("elsewhere", &[span("src/x.rs", 4, true)], ""),
            Some("src/x.rs:4: error: elsewhere".to_owned()),
        ),
        (
            diagnostic("two\\nlines", &[span(case, 1, true)], ""),
            Some("1: error: two\\nlines".to_owned()),
        ),
        (
            diagnostic("aborting due to 2 previous errors", &[], ""),
            None,
        ),
    ];
    for (text, expected) in cases {
        let diagnostic = json::parse(&text).expect("valid JSON");
        assert_eq!(render(&diagnostic, case), expected, "{}", text);
    }
}

#[test]
fn leaves_out_each_line_rustc_reports_itself() {
    let lines = |text: &str| -> Vec<String> { text.split(',').map(str::to_owned).collect() };
    let cases = [
        ("a,b,c", "b", "a,c"),
        ("a,a,b", "a", "a,b"),
        ("a,b", "c", "a,b"),
        ("a", "a", ""),
    ];
    for (ours, theirs, expected) in cases {
        let expected: Vec<String> = if expected.is_empty() {
            vec![]
        } else {
            lines(expected)
        };
        assert_eq!(without(&lines(ours), &lines(theirs)), expected);
    }
}
