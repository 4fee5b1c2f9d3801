//! Points the crate at the recorded expansions named by `TOLVAR_FLOOR_DATA`,
//! or at an empty recording so that the crate builds without one.

use std::env;
use std::fs;
use std::path::PathBuf;

fn main() {
    println!("cargo:rerun-if-env-changed=TOLVAR_FLOOR_DATA");
    let file = match env::var_os("TOLVAR_FLOOR_DATA") {
        Some(path) => {
            let path = PathBuf::from(path);
            println!("cargo:rerun-if-changed={}", path.display());
            path
        }
        None => {
            let empty = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"))
                .join("empty.bin");
            fs::write(&empty, []).expect("cannot write the empty recording");
            empty
        }
    };
    println!("cargo:rustc-env=TOLVAR_FLOOR_FILE={}", file.display());
}
