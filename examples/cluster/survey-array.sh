#!/bin/sh
# One shard of a survey of the MPC's whole catalogue per task of a Slurm job array. Submit
# it with submit-survey.sh, which sizes the array and queues the merge; every task reads the
# whole of MPCORB.DAT.gz as it is (inflated as it streams, never unpacked to disk) and
# surveys the bodies at places i with (i - 1) mod N = task - 1, on the processors Slurm
# gives it (--cpus-per-task): tandem-survey uses every processor it may run on.
# TANDEM_SURVEY, BODIES and SURVEY as in submit-survey.sh (sbatch passes the environment on).
#SBATCH --job-name=tandem-survey
#SBATCH --output=parts/slurm-%A_%a.out
set -eu
survey=${TANDEM_SURVEY:-tandem-survey}
bodies=${BODIES:-MPCORB.DAT.gz}
what=${SURVEY:-}
# shellcheck disable=SC2086
exec "$survey" "$bodies" $what --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
  --output "parts/part-$SLURM_ARRAY_TASK_ID.csv"
